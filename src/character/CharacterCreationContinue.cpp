// Confirming a new character.
#include "character/CharacterCreationContinue.h"

#include <algorithm>

#include "character/CharacterName.h"
#include "character/GenderTracker.h"
#include "core/ConstStrings.h"
#include "core/Fade.h"
#include "levels/Loading.h"
#include "runtime/log/Log.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"
#include "story/Tutorial.h"

namespace {
// Watches the creation screen and lets the player continue once the entry is complete. Start
// records the label's prompt and the caption's colour, a gender event sets GenderSet, and Update
// combines these with the stored skin into IsInvalid on each frame. OnClick relies on that flag,
// stores the character and then chooses the next scene.
const bool registered = rt::RegisterComponent<CharacterCreationContinue>("CharacterCreationContinue")
                            .Field("nameLabel", &CharacterCreationContinue::nameLabel)
                            .Field("startText", &CharacterCreationContinue::startText)
                            .Field("IsInvalid", &CharacterCreationContinue::IsInvalid)
                            .Field("GenderSet", &CharacterCreationContinue::GenderSet)
                            .Field("orignalText", &CharacterCreationContinue::orignalText)
                            .Method("OnClick", &CharacterCreationContinue::OnClick)
                            .Done();

constexpr rt::Color kReadyCaption{1.f, 1.f, 1.f, 1.f};
}  // namespace

void CharacterCreationContinue::Start() {
    // The text present at the start counts as the prompt, so this must run before the player
    // types; a name equal to it is refused later.
    if (nameLabel) startText = nameLabel->text;
    button = GetComponentInChildren<rt::Button>();
    text = GetComponentInChildren<rt::Text>();
    if (text) orignalText = text->color;
}

void CharacterCreationContinue::OnEnable() {
    // The callback captures this object, so OnDisable has to remove it by its token.
    genderToken_ = GenderTracker::OnGenderChange.Add([this] { GenderSet = true; });
}

void CharacterCreationContinue::OnDisable() {
    GenderTracker::OnGenderChange.Remove(genderToken_);
    genderToken_ = 0;
}

bool CharacterCreationContinue::IsValidName(const std::string& name, const std::string& prompt) {
    // An empty name counts as blank too, because all_of is true for an empty range. Only spaces
    // are blank here: "  " is refused, "A b" passes.
    const bool blank = std::all_of(name.begin(), name.end(), [](char c) { return c == ' '; });
    return !blank && name != prompt && name != "_";
}

void CharacterCreationContinue::Update() {
    // Without a label the prompt stands in for the typed name, which fails the check and keeps the
    // button off.
    const std::string& typed = nameLabel ? nameLabel->text : startText;
    IsInvalid = !(IsValidName(typed, startText) && GenderSet && rt::Prefs::HasKey(ConstStrings::CurrSkinIndex));
    if (button) button->SetInteractable(!IsInvalid);
    if (text) text->color = IsInvalid ? orignalText : kReadyCaption;
}

void CharacterCreationContinue::StoreNewCharacter(const std::string& name) {
    // A character is its name and its starting gold: stored together.
    rt::Prefs::Batch batch;
    rt::Prefs::SetFloat(ConstStrings::WalletMoney, StartingGold);
    rt::Prefs::SetString(ConstStrings::CharacterName, CharacterName::Clean(name));
}

void CharacterCreationContinue::OnClick() {
    // Repeats the check, since a call to OnClick need not come through the disabled button.
    if (IsInvalid || !nameLabel) return;
    StoreNewCharacter(nameLabel->text);
    std::string next = "StoryMenu";
    // With the tutorial on, the next scene is StoryMenu and m_DestinationLevel is left alone.
    // Otherwise the destination set earlier is used, and an empty one is first filled in with
    // StoryMenu.
    if (!Tutorial::m_PlayTutorial) {
        if (Loading::m_DestinationLevel.empty()) Loading::m_DestinationLevel = "StoryMenu";
        next = Loading::m_DestinationLevel;
    }
    if (Fade* fade = Fade::Instance()) {
        fade->LoadLevel(next);
    } else {
        rt::Log::Error("CharacterCreationContinue on '" + gameObject().name + "': no Fade; loading " + next +
                       " without one");
        rt::Engine::Get().LoadScene(next);
    }
}
