// Keys as scene data names them ("S", "Escape", "Alpha1"): the enum "KeyCode", in the order of Key,
// so that any component with a key field reads it from data without registering anything.
#include "runtime/input/Input.h"
#include "runtime/scene/TypeRegistry.h"

#include <string>
#include <utility>
#include <vector>

namespace rt {
namespace {

const bool registered = [] {
    std::vector<std::pair<std::string, int>> values;
    int next = 0;
    const auto add = [&](std::string name) { values.emplace_back(std::move(name), next++); };
    add("None");
    for (char c = 'A'; c <= 'Z'; ++c) add(std::string(1, c));
    for (char c = '0'; c <= '9'; ++c) add(std::string("Alpha") + c);
    for (const char* n :
         {"Space", "Return", "Escape", "Backspace", "Tab", "Delete", "LeftArrow", "RightArrow", "UpArrow", "DownArrow",
          "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt"})
        add(n);
    for (int f = 1; f <= 12; ++f) add("F" + std::to_string(f));
    return RegisterEnum<Key>("KeyCode", std::move(values));
}();

static_assert(static_cast<int>(Key::Count) == 1 + 26 + 10 + 16 + 12, "the names follow Key");

}  // namespace
}  // namespace rt
