// The player's settings: sound, display, steering, language, accessibility and the controls. Kept
// in the preference store under "settings." and the setting's name (the game's own saved keys have
// no dot, so the two never meet), and applied the moment they change: to the mixer groups, the
// window, the text table and scale, and the input bindings. Readers that act every frame (the
// steering) read the stored value as they go.
#pragma once

#include "runtime/input/Input.h"

#include <string>
#include <string_view>
#include <vector>

class GameSettings {
public:
    enum class Kind { Range, Toggle, Choice, KeyBinding, PadBinding, Text };
    enum class Where { All, Desktop, Phone };

    struct Info {
        std::string name;
        std::string key;  // in the preference store
        Kind kind = Kind::Range;
        float def = 0.f;
        float min = 0.f, max = 1.f, step = 0.1f;  // Range; Choice runs 0 to choices - 1
        std::vector<std::string> choices;          // text-table keys of a Choice's entries
        Where where = Where::All;
        rt::Key actsAs = rt::Key::None;            // KeyBinding and PadBinding: the key the action reads
        std::string defText;                       // Text
    };

    static const std::vector<Info>& All();
    static const Info* Find(std::string_view name);
    static std::string StoredKey(std::string_view name);

    // A setting's value (the default when nothing valid is stored).
    static float Get(std::string_view name);
    static bool On(std::string_view name) { return Get(name) >= 0.5f; }
    static int Index(std::string_view name) { return static_cast<int>(Get(name) + 0.5f); }
    // Stores `value` kept to the setting's range (and steps) and applies it. False for an unknown
    // setting, or a binding refused because it would take a key another action or the menus use.
    static bool Set(std::string_view name, float value);
    static std::string GetText(std::string_view name);
    static void SetText(std::string_view name, std::string_view value);
    // Steps a Range by its step or a Choice to its neighbour (wrapping), or flips a Toggle.
    static void Step(std::string_view name, int direction);

    // Whether a key may be bound to the action of `name`: not a menu key, not taken by another action.
    static bool KeyAllowed(std::string_view name, rt::Key key);

    static void RestoreDefaults();
    // Everything stored, at start-up and after the store was replaced.
    static void ApplyAll();

    // While the game has lost the focus the sound is silent, whatever the volumes say.
    static void SetFocusMuted(bool muted);
    static bool focusMuted();

private:
    static void Apply(const Info& info);
    static void ApplyAudio();
    static void ApplyControls();
};
