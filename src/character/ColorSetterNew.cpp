// Colour swatches.
#include "character/ColorSetterNew.h"

#include "character/GenderTracker.h"
#include "character/LoadCharacter.h"
#include "core/ConstStrings.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/Image.h"

namespace {
// Turns a click on a swatch into a stored colour for the clothing part in CurrSet and refreshes
// the avatar. Start picks the avatar by the stored gender and takes the colour from the swatch's
// own image. OnClick maps the part to its preference keys, writes the colour as text and lets
// LoadCharacter read it back.
const bool registered =
    rt::RegisterEnum<ColorSetterNew::ObjectToSet>(
        "ObjectToSet", {{"None", 0}, {"Hat", 1}, {"Shoes", 2}, {"Cape", 3}, {"Shirt", 4}, {"Pants", 5}}) &&
    rt::RegisterComponent<ColorSetterNew>("ColorSetterNew")
        .Field("colorToSet", &ColorSetterNew::colorToSet)
        .Field("Male", &ColorSetterNew::Male)
        .Field("Female", &ColorSetterNew::Female)
        .Field("Player", &ColorSetterNew::Player)
        .Method("OnClick", &ColorSetterNew::OnClick)
        .Done();

struct PartKeys {
    const char* colour;
    const char* swatch;  // null: the part remembers no swatch
};

PartKeys KeysOf(ColorSetterNew::ObjectToSet part) {
    using P = ColorSetterNew::ObjectToSet;
    switch (part) {
        case P::Hat: return {ConstStrings::HatColorPref, nullptr};
        case P::Shoes: return {ConstStrings::ShoesColorPref, ConstStrings::ShoesColorGameObject};
        case P::Cape: return {ConstStrings::CapeColorPref, ConstStrings::CapeColorGameObject};
        case P::Shirt: return {ConstStrings::ShirtColorPref, ConstStrings::ShirtColorGameObject};
        case P::Pants: return {ConstStrings::PantsColorPref, ConstStrings::PantsColorGameObject};
        // None and unlisted values give null keys, which OnClick takes as nothing to colour.
        default: return {nullptr, nullptr};
    }
}
}  // namespace

void ColorSetterNew::Start() {
    // Chosen at start only: a gender stored later does not change which avatar this swatch
    // refreshes.
    Player = GenderTracker::StoredIsFemale() ? Female : Male;
    // CurrSet is static, so each swatch that starts puts the shared part back to the shirt.
    CurrSet = ObjectToSet::Shirt;
    // Without an image, colorToSet keeps the value it was given as a field.
    if (auto* image = GetComponent<rt::Image>()) colorToSet = image->color;
}

void ColorSetterNew::OnClick() {
    const PartKeys keys = KeysOf(CurrSet);
    if (!keys.colour) return;
    rt::Prefs::SetString(keys.colour, LoadCharacter::ColorToString(colorToSet));
    if (keys.swatch) rt::Prefs::SetString(keys.swatch, gameObject().name);
    LoadCharacter::ReloadAvatar(Player.get(), "Colour swatch '" + gameObject().name + "'");
}
