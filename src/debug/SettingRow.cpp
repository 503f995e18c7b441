// Settings rows.
#include "debug/SettingRow.h"

#include "core/Audio2DManager.h"
#include "core/GameSettings.h"
#include "debug/SettingsPanel.h"
#include "runtime/data/StringTable.h"
#include "runtime/log/Log.h"
#include "runtime/platform/Platform.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"
#include "runtime/ui/MenuPanel.h"

#include <cmath>
#include <cstdio>

namespace {
// Ties one named setting to a text, an optional slider and two buttons, with the setting's kind
// choosing how it is shown and changed. Values live in GameSettings; the row itself keeps only the
// state of a capture. Decrease and Increase write a value and then call Changed, which redraws the
// rows. For a binding, Increase instead starts a capture, Update polls for the press on later
// frames, and StopCapture ends it, whether a binding was stored, refused or given up.
const bool registered = rt::RegisterComponent<SettingRow>("SettingRow")
                            .Field("setting", &SettingRow::setting)
                            .Field("value", &SettingRow::value)
                            .Field("fill", &SettingRow::fill)
                            .Field("format", &SettingRow::format)
                            .Method("Decrease", &SettingRow::Decrease)
                            .Method("Increase", &SettingRow::Increase)
                            .Done();

using Kind = GameSettings::Kind;

std::string KeyName(rt::Key key) {
    // The key's name comes from the registered enum values. A text-table entry "key." plus that
    // name is preferred, then the bare name, and "?" when no value matches.
    if (const rt::TypeInfo* t = rt::TypeRegistry::Find(std::type_index(typeid(rt::Key))))
        for (const auto& [name, v] : t->enumValues)
            if (v == static_cast<int>(key)) return rt::StringTable::Has("key." + name) ? rt::StringTable::Get("key." + name) : name;
    return "?";
}

// Indexed by the numeric value of rt::GamepadButton, so order and length must follow that enum.
// Index 0 gives the text key "pad.A".
const char* kPadNames[] = {"A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder",
                           "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight"};

}  // namespace

bool SettingRow::ForThisDevice(const std::string& setting) {
    const GameSettings::Info* info = GameSettings::Find(setting);
    // An unknown setting counts as fitting, so its row stays visible and Awake reports it in the
    // log.
    if (!info) return true;
    const bool phone = rt::Platform::IsMobile();
    return !((info->where == GameSettings::Where::Phone && !phone) || (info->where == GameSettings::Where::Desktop && phone));
}

void SettingRow::Awake() {
    if (!GameSettings::Find(setting)) {
        rt::Log::Error("SettingRow on '" + gameObject().name + "': no setting '" + setting + "'");
        return;
    }
    if (!ForThisDevice(setting)) gameObject().SetActive(false);
}

std::string SettingRow::ValueText() const {
    const GameSettings::Info* info = GameSettings::Find(setting);
    if (!info) return {};
    char buf[32];
    switch (info->kind) {
        case Kind::Range: {
            const float v = GameSettings::Get(setting);
            if (format == "factor") std::snprintf(buf, sizeof buf, "x%.1f", static_cast<double>(v));
            else std::snprintf(buf, sizeof buf, "%d %%", static_cast<int>(std::lround(v * 100.f)));
            return buf;
        }
        case Kind::Toggle: return rt::StringTable::Get(GameSettings::On(setting) ? "settings.on" : "settings.off");
        case Kind::Choice: {
            const int i = std::clamp(GameSettings::Index(setting), 0, static_cast<int>(info->choices.size()) - 1);
            return rt::StringTable::Get(info->choices[static_cast<size_t>(i)]);
        }
        case Kind::KeyBinding:
            if (capturing_) return rt::StringTable::Get("settings.press_key");
            return KeyName(static_cast<rt::Key>(GameSettings::Index(setting)));
        case Kind::PadBinding: {
            if (capturing_) return rt::StringTable::Get("settings.press_button");
            const int b = std::clamp(GameSettings::Index(setting), 0, static_cast<int>(rt::GamepadButton::Count) - 1);
            return rt::StringTable::Get(std::string("pad.") + kPadNames[b]);
        }
        case Kind::Text: {
            const std::string code = GameSettings::GetText(setting);
            for (const auto& [c, name] : rt::StringTable::Languages())
                if (c == code) return name;
            // A code that is not among the table's languages is shown as it is.
            return code;
        }
    }
    return {};
}

void SettingRow::Refresh() {
    if (value) value->SetText(ValueText());
    const GameSettings::Info* info = GameSettings::Find(setting);
    if (fill && info && info->kind == Kind::Range) {
        // The limits are set before the value, so the slider takes the value against this
        // setting's range.
        fill->minValue = info->min;
        fill->maxValue = info->max;
        fill->SetValue(GameSettings::Get(setting));
    }
}

void SettingRow::Changed() {
    // Inside a panel every row is redrawn, since one change may affect what other rows show; a row
    // on its own redraws itself.
    if (SettingsPanel* panel = GetComponentInParent<SettingsPanel>()) panel->RefreshAll();
    else Refresh();
}

void SettingRow::Decrease() {
    const GameSettings::Info* info = GameSettings::Find(setting);
    if (!info) return;
    if (info->kind == Kind::KeyBinding || info->kind == Kind::PadBinding) {
        // Back to the action's own key or button.
        GameSettings::Set(setting, info->def);
    } else if (info->kind == Kind::Text) {
        const auto& langs = rt::StringTable::Languages();
        const std::string code = GameSettings::GetText(setting);
        size_t at = 0;
        for (size_t i = 0; i < langs.size(); ++i)
            if (langs[i].first == code) at = i;
        // Adding the size before subtracting keeps the unsigned index from wrapping below zero:
        // with 3 languages, index 0 gives (0 + 3 - 1) % 3 = 2. A code not found counts as index 0.
        if (!langs.empty()) GameSettings::SetText(setting, langs[(at + langs.size() - 1) % langs.size()].first);
    } else {
        GameSettings::Step(setting, -1);
    }
    Changed();
}

void SettingRow::Increase() {
    const GameSettings::Info* info = GameSettings::Find(setting);
    if (!info) return;
    if (info->kind == Kind::KeyBinding || info->kind == Kind::PadBinding) {
        capturing_ = true;
        captureFrame_ = rt::Time::frameCount();
        // The keys are read as they are while a new one is chosen.
        rt::Input::ClearKeyRemaps();
        // Menu keys are held for the length of the capture, so the pressed key is not also taken
        // as menu input. StopCapture releases them.
        rt::MenuPanel::HoldKeys(true);
        Refresh();
        return;
    }
    if (info->kind == Kind::Text) {
        const auto& langs = rt::StringTable::Languages();
        const std::string code = GameSettings::GetText(setting);
        size_t at = 0;
        for (size_t i = 0; i < langs.size(); ++i)
            if (langs[i].first == code) at = i;
        // Past the last language it returns to the first: with 3 languages, index 2 gives 3 % 3 =
        // 0.
        if (!langs.empty()) GameSettings::SetText(setting, langs[(at + 1) % langs.size()].first);
    } else {
        GameSettings::Step(setting, 1);
    }
    Changed();
}

void SettingRow::StopCapture() {
    // The flag is cleared first so that the redraw in Changed shows the binding instead of the
    // prompt. ApplyAll follows any Set by the caller and applies the settings again after Increase
    // cleared the key remaps.
    capturing_ = false;
    rt::MenuPanel::HoldKeys(false);
    GameSettings::ApplyAll();
    Changed();
}

void SettingRow::OnDisable() {
    // A hidden row gets no Update to finish its capture, so the menu keys would stay held and the
    // remaps cleared.
    if (capturing_) StopCapture();
}

void SettingRow::Update() {
    if (!capturing_ || rt::Time::frameCount() == captureFrame_) return;
    const GameSettings::Info* info = GameSettings::Find(setting);
    if (!info) return;
    if (info->kind == Kind::KeyBinding) {
        // The scan begins at 1, so value 0 can't be bound. If several keys go down in one frame,
        // the lowest-numbered one is taken.
        for (int k = 1; k < static_cast<int>(rt::Key::Count); ++k) {
            const auto key = static_cast<rt::Key>(k);
            if (!rt::Input::GetKeyDown(key)) continue;
            // Escape gives up, unless Escape is what the action is to have.
            if (key == rt::Key::Escape && info->actsAs != rt::Key::Escape) {
                StopCapture();
                return;
            }
            // A refused key plays the invalid sound and still ends the capture; the player has to
            // press Increase again to retry.
            if (!GameSettings::Set(setting, static_cast<float>(k))) Audio2DManager::PlayInvalidSound();
            StopCapture();
            return;
        }
        // Lets a player holding a gamepad leave a key capture without a keyboard.
        if (rt::Input::GetGamepadButtonDown(rt::GamepadButton::B)) StopCapture();
        return;
    }
    // Here B is a button like the others and can be bound, so only Escape on the keyboard gives
    // up.
    for (int b = 0; b < static_cast<int>(rt::GamepadButton::Count); ++b) {
        if (!rt::Input::GetGamepadButtonDown(static_cast<rt::GamepadButton>(b))) continue;
        if (!GameSettings::Set(setting, static_cast<float>(b))) Audio2DManager::PlayInvalidSound();
        StopCapture();
        return;
    }
    if (rt::Input::GetKeyDown(rt::Key::Escape)) StopCapture();
}
