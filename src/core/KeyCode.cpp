// The key-code enum for scene data, in the order of rt::Key.
#include "core/KeyCode.h"

#include <string>
#include <utility>
#include <vector>

#include "runtime/input/Input.h"
#include "runtime/scene/TypeRegistry.h"

// Builds the name list once, on the first call, and later calls return the stored result. Each
// name takes the next integer, so the order of the add calls is what ties a name to its rt::Key
// value.
bool KeyCode::Register() {
    static const bool done = [] {
        std::vector<std::pair<std::string, int>> values;
        int next = 0;
        const auto add = [&](std::string name) { values.emplace_back(std::move(name), next++); };
        add("None");
        for (char c = 'A'; c <= 'Z'; ++c) add(std::string(1, c));
        for (char c = '0'; c <= '9'; ++c) add(std::string("Alpha") + c);
        for (const char* n :
             {"Space", "Return", "Escape", "Backspace", "Tab", "Delete", "LeftArrow", "RightArrow", "UpArrow",
              "DownArrow", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt"})
            add(n);
        for (int f = 1; f <= 12; ++f) add("F" + std::to_string(f));
        return rt::RegisterEnum<rt::Key>("KeyCode", std::move(values));
    }();
    return done;
}

// Compares the count only, 65 in all: None is 0, A to Z 1 to 26, Alpha0 to Alpha9 27 to 36, Space
// 37, F12 64.
static_assert(static_cast<int>(rt::Key::Count) == 1 + 26 + 10 + 16 + 12, "the names follow rt::Key");
