// The continue button of the creation screen: interactable only while the entry is complete (a
// name that is not blank, not the prompt and not "_", a gender announced, a skin chosen); a click
// then stores the new character with its starting gold and moves on.
#pragma once

#include <string>

#include "runtime/scene/Color.h"
#include "runtime/scene/Component.h"

namespace rt {
class Button;
class Text;
}  // namespace rt

class CharacterCreationContinue : public rt::Component {
public:
    static constexpr float StartingGold = 100.f;

    rt::Ref<rt::Text> nameLabel;
    std::string startText;
    bool IsInvalid = true;
    bool GenderSet = false;
    rt::Color orignalText;
    rt::Ref<rt::Button> button;
    rt::Ref<rt::Text> text;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnClick();

    // Whether `name` may become the character's name, against the label's prompt.
    static bool IsValidName(const std::string& name, const std::string& prompt);
    // Everything a new character starts with, written together: the starting gold and the name.
    static void StoreNewCharacter(const std::string& name);

private:
    int genderToken_ = 0;
};
