// The settings' list, their storage and their effects.
#include "core/GameSettings.h"

#include "core/LocalizedText.h"
#include "runtime/audio/AudioMixerGroup.h"
#include "runtime/data/StringTable.h"
#include "runtime/platform/DisplayMode.h"
#include "runtime/platform/Platform.h"
#include "runtime/platform/Screen.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/ui/TextScale.h"

#include <algorithm>
#include <cmath>

namespace {

using Kind = GameSettings::Kind;
using Where = GameSettings::Where;
using rt::GamepadButton;
using rt::Key;

// The numeric builders below all start from this one and then overwrite the kind. The key stays
// empty here; MakeAll fills it in.
GameSettings::Info Range(std::string name, float def, float min, float max, float step, Where where = Where::All) {
    GameSettings::Info i;
    i.name = std::move(name);
    i.kind = Kind::Range;
    i.def = def;
    i.min = min;
    i.max = max;
    i.step = step;
    i.where = where;
    return i;
}

GameSettings::Info Toggle(std::string name, bool def, Where where = Where::All) {
    GameSettings::Info i = Range(std::move(name), def ? 1.f : 0.f, 0.f, 1.f, 1.f, where);
    i.kind = Kind::Toggle;
    return i;
}

GameSettings::Info Choice(std::string name, int def, std::vector<std::string> choices, Where where = Where::All) {
    // The last index is taken from the list before the list is moved out below. The list must not
    // be empty, since size() - 1 would wrap to a huge maximum.
    GameSettings::Info i = Range(std::move(name), static_cast<float>(def), 0.f,
                                 static_cast<float>(choices.size() - 1), 1.f, where);
    i.kind = Kind::Choice;
    i.choices = std::move(choices);
    return i;
}

// The value is an enum number, and its top is Count - 1, so clamping in Set cannot yield Count
// itself.
GameSettings::Info Binding(std::string name, Kind kind, int def, Key actsAs) {
    GameSettings::Info i = Range(std::move(name), static_cast<float>(def), 0.f,
                                 static_cast<float>(kind == Kind::KeyBinding ? static_cast<int>(Key::Count) - 1
                                                                             : static_cast<int>(GamepadButton::Count) - 1),
                                 1.f);
    i.kind = kind;
    i.actsAs = actsAs;
    return i;
}

std::vector<GameSettings::Info> MakeAll() {
    std::vector<GameSettings::Info> all;
    all.push_back(Range("music_volume", 1.f, 0.f, 1.f, 0.1f));
    all.push_back(Range("effects_volume", 1.f, 0.f, 1.f, 0.1f));
    all.push_back(Toggle("mute", false));
    all.push_back(Toggle("fullscreen", false, Where::Desktop));
    all.push_back(Choice("window_size", 1,
                         {"settings.window.960", "settings.window.1280", "settings.window.1600", "settings.window.1920"},
                         Where::Desktop));
    all.push_back(Choice("frame_cap", 1, {"settings.frame_cap.30", "settings.frame_cap.60", "settings.frame_cap.vsync"}));
    all.push_back(Range("mouse_sensitivity", 1.f, 0.5f, 2.f, 0.1f, Where::Desktop));
    all.push_back(Range("tilt_sensitivity", 1.f, 0.5f, 2.f, 0.1f, Where::Phone));
    // Set by the calibration: the tilt the player holds the phone at counts as level.
    all.push_back(Range("tilt_offset_x", 0.f, -1.f, 1.f, 0.f, Where::Phone));
    // A step of 0 turns off the snapping in Set, so a tilt between -1 and 1 is kept as measured.
    all.push_back(Range("tilt_offset_y", 0.f, -1.f, 1.f, 0.f, Where::Phone));
    all.push_back(Choice("touch_area_size", 1,
                         {"settings.touch_size.small", "settings.touch_size.normal", "settings.touch_size.large"},
                         Where::Phone));
    all.push_back(Choice("touch_area_side", 0, {"settings.touch_side.normal", "settings.touch_side.swapped"}, Where::Phone));
    GameSettings::Info language;
    language.name = "language";
    language.kind = Kind::Text;
    language.defText = "en";
    all.push_back(language);
    all.push_back(Toggle("reduced_flashing", false));
    all.push_back(Choice("text_scale", 0, {"settings.text_scale.100", "settings.text_scale.125", "settings.text_scale.150"}));
    all.push_back(Toggle("subtitles", false));
    all.push_back(Toggle("ghost", true));
    // The keys of the game's actions stay as they are; a binding adds the player's own key.
    all.push_back(Binding("key_dash", Kind::KeyBinding, static_cast<int>(Key::Space), Key::Space));
    all.push_back(Binding("key_attack", Kind::KeyBinding, static_cast<int>(Key::A), Key::A));
    all.push_back(Binding("key_potion", Kind::KeyBinding, static_cast<int>(Key::S), Key::S));
    all.push_back(Binding("key_pause", Kind::KeyBinding, static_cast<int>(Key::Escape), Key::Escape));
    all.push_back(Binding("pad_dash", Kind::PadBinding, static_cast<int>(GamepadButton::A), Key::Space));
    all.push_back(Binding("pad_attack", Kind::PadBinding, static_cast<int>(GamepadButton::X), Key::A));
    all.push_back(Binding("pad_potion", Kind::PadBinding, static_cast<int>(GamepadButton::Y), Key::S));
    all.push_back(Binding("pad_pause", Kind::PadBinding, static_cast<int>(GamepadButton::Start), Key::Escape));
    // Done once the list is complete, so an entry added above needs no key of its own.
    for (GameSettings::Info& i : all) i.key = GameSettings::StoredKey(i.name);
    return all;
}

// Indexed by the stored choice, so each table must keep the order and length of its list in
// MakeAll: window_size 1 is the 1280 entry and gives 1280 here.
constexpr float kWindowWidths[] = {960.f, 1280.f, 1600.f, 1920.f};
constexpr int kFrameCaps[] = {30, 60, 0};
constexpr float kTextScales[] = {1.f, 1.25f, 1.5f};

// Kept out of the preference store, so losing the focus never alters the player's own mute
// setting.
bool g_focusMuted = false;

// None and Count are refused along with the menu keys because neither is a real key. Escape can
// still serve key_pause, as KeyAllowed accepts an action's own key before asking here.
bool MenuKey(Key k) {
    switch (k) {
        case Key::None:
        case Key::Return:
        case Key::Escape:
        case Key::Backspace:
        case Key::Delete:
        case Key::LeftArrow:
        case Key::RightArrow:
        case Key::UpArrow:
        case Key::DownArrow:
        case Key::F11:
        case Key::F12:
        case Key::Count: return true;
        default: return false;
    }
}

// Set makes no exception for defaults here, so a button that is some action's default, such as
// Start, must stay off this list.
bool MenuPadButton(GamepadButton b) {
    return b == GamepadButton::DPadUp || b == GamepadButton::DPadDown || b == GamepadButton::DPadLeft ||
           b == GamepadButton::DPadRight || b == GamepadButton::Guide || b == GamepadButton::Count;
}

}  // namespace

// Built on first use and constant afterwards, which keeps the pointers handed out by Find valid.
const std::vector<GameSettings::Info>& GameSettings::All() {
    static const std::vector<Info> all = MakeAll();
    return all;
}

const GameSettings::Info* GameSettings::Find(std::string_view name) {
    for (const Info& i : All())
        if (i.name == name) return &i;
    return nullptr;
}

std::string GameSettings::StoredKey(std::string_view name) { return "settings." + std::string(name); }

// A stored value outside the range gives the default, not the nearest limit: a mouse_sensitivity
// of 3 reads as 1, not 2. An unknown name reads as 0, so On is false for it.
float GameSettings::Get(std::string_view name) {
    const Info* info = Find(name);
    if (!info) return 0.f;
    const float v = rt::Prefs::GetFloat(info->key, info->def);
    if (!std::isfinite(v) || v < info->min || v > info->max) return info->def;
    return v;
}

bool GameSettings::KeyAllowed(std::string_view name, rt::Key key) {
    const Info* info = Find(name);
    if (!info || info->kind != Kind::KeyBinding) return false;
    if (key == info->actsAs) return true;
    if (MenuKey(key)) return false;
    for (const Info& other : All()) {
        if (other.kind != Kind::KeyBinding || other.name == info->name) continue;
        // Another action's built-in key stays reserved even after that action gets a different
        // one, because the built-in key still works. With key_dash moved elsewhere, key_attack
        // still cannot take Space.
        if (key == other.actsAs || key == static_cast<rt::Key>(Index(other.name))) return false;
    }
    return true;
}

bool GameSettings::Set(std::string_view name, float value) {
    const Info* info = Find(name);
    if (!info || info->kind == Kind::Text || !std::isfinite(value)) return false;
    value = std::clamp(value, info->min, info->max);
    // Snaps to steps counted from the minimum: 1.26 in a range from 0.5 by 0.1 is 7.6 steps,
    // rounds to 8 and becomes 1.3.
    if (info->kind != Kind::Range) value = std::round(value);
    else if (info->step > 0.f) value = info->min + std::round((value - info->min) / info->step) * info->step;
    // Snapping can land just past a limit, and Get would then discard the stored value for the
    // default.
    value = std::clamp(value, info->min, info->max);
    if (info->kind == Kind::KeyBinding && !KeyAllowed(name, static_cast<rt::Key>(static_cast<int>(value)))) return false;
    if (info->kind == Kind::PadBinding) {
        const auto b = static_cast<GamepadButton>(static_cast<int>(value));
        if (MenuPadButton(b)) return false;
        // Only the buttons now in use count, so a default that was given up is free for another
        // action. Two actions cannot swap buttons directly; one must first move to a spare button.
        for (const Info& other : All())
            if (other.kind == Kind::PadBinding && other.name != info->name && Index(other.name) == static_cast<int>(value))
                return false;
    }
    // Stored before applying, since Apply reads the value back from the store.
    rt::Prefs::SetFloat(info->key, value);
    Apply(*info);
    return true;
}

std::string GameSettings::GetText(std::string_view name) {
    const Info* info = Find(name);
    if (!info || info->kind != Kind::Text) return {};
    return rt::Prefs::GetString(info->key, info->defText);
}

void GameSettings::SetText(std::string_view name, std::string_view value) {
    const Info* info = Find(name);
    if (!info || info->kind != Kind::Text) return;
    rt::Prefs::SetString(info->key, value);
    Apply(*info);
}

void GameSettings::Step(std::string_view name, int direction) {
    const Info* info = Find(name);
    if (!info) return;
    const float v = Get(name);
    switch (info->kind) {
        case Kind::Toggle: Set(name, v >= 0.5f ? 0.f : 1.f); break;
        case Kind::Choice: {
            const int n = static_cast<int>(info->choices.size());
            // The second modulo handles a negative remainder: from index 0 of 4 with direction -1,
            // -1 % 4 is -1, plus 4 gives 3, the last entry.
            Set(name, static_cast<float>(((Index(name) + direction) % n + n) % n));
            break;
        }
        // Set clamps the result, so a range stops at its ends where a choice wraps.
        case Kind::Range: Set(name, v + static_cast<float>(direction) * info->step); break;
        default: break;
    }
}

// Writes past Set, which would refuse a default button while another action still holds it.
// Effects follow once everything is stored, so no half-restored mix of bindings is applied.
void GameSettings::RestoreDefaults() {
    for (const Info& i : All()) {
        if (i.kind == Kind::Text) rt::Prefs::SetString(i.key, i.defText);
        else rt::Prefs::SetFloat(i.key, i.def);
    }
    ApplyAll();
}

// Sound and controls are redone for each setting that touches them; both routines work from the
// stored values, so the repeats give the same result.
void GameSettings::ApplyAll() {
    for (const Info& i : All()) Apply(i);
}

void GameSettings::SetFocusMuted(bool muted) {
    g_focusMuted = muted;
    ApplyAudio();
}

bool GameSettings::focusMuted() { return g_focusMuted; }

// Silence changes the group volumes and not the stored ones, so the player's levels return when it
// ends. A group that is not found is skipped.
void GameSettings::ApplyAudio() {
    const bool silent = On("mute") || g_focusMuted;
    if (auto music = rt::AudioMixerGroup::Find("Music")) music->volume = silent ? 0.f : Get("music_volume");
    if (auto effects = rt::AudioMixerGroup::Find("Effects")) effects->volume = silent ? 0.f : Get("effects_volume");
}

void GameSettings::ApplyControls() {
    // Everything is cleared and rebuilt, because a key the player has replaced would otherwise go
    // on triggering its action.
    rt::Input::ClearKeyRemaps();
    rt::Input::ClearGamepadBindings();
    for (const Info& i : All()) {
        if (i.kind == Kind::KeyBinding) {
            const auto key = static_cast<Key>(Index(i.name));
            // A key left at its default needs no remap, while pad buttons are bound even at their
            // defaults.
            if (key != i.actsAs) rt::Input::RemapKey(key, i.actsAs);
        } else if (i.kind == Kind::PadBinding) {
            rt::Input::BindGamepadButton(static_cast<GamepadButton>(Index(i.name)), i.actsAs);
        }
    }
}

// Effects are chosen by name, so renaming a setting means changing it here too. Settings without a
// branch, such as reduced_flashing, are just stored and take effect where they are read.
void GameSettings::Apply(const Info& info) {
    const std::string& n = info.name;
    if (n == "music_volume" || n == "effects_volume" || n == "mute") {
        ApplyAudio();
    } else if (n == "fullscreen") {
        if (!rt::Platform::IsMobileBuild()) rt::Screen::SetFullScreen(On(n));
    } else if (n == "window_size") {
        const float w = kWindowWidths[std::clamp(Index(n), 0, 3)];
        // The height follows from a 16:9 shape: 1280 * 9 / 16 is 720.
        if (!rt::Platform::IsMobileBuild()) rt::DisplayMode::RequestWindowSize(static_cast<int>(w), static_cast<int>(w * 9.f / 16.f));
    } else if (n == "frame_cap") {
        rt::DisplayMode::SetFrameCap(kFrameCaps[std::clamp(Index(n), 0, 2)]);
    } else if (n == "text_scale") {
        rt::TextScale::Set(kTextScales[std::clamp(Index(n), 0, 2)]);
    } else if (n == "language") {
        rt::StringTable::SetLanguage(GetText(n));
        LocalizedText::RefreshAll();
    } else if (info.kind == Kind::KeyBinding || info.kind == Kind::PadBinding) {
        ApplyControls();
    }
}
