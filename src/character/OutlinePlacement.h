// Moving a wardrobe highlight onto a selector: the sibling of that name, found under the
// highlight's parent. Interface elements take the selector's anchoring (so their centres meet);
// scene objects take its world x and y and keep their own z.
#pragma once

#include <string_view>

namespace rt {
class GameObject;
}

namespace OutlinePlacement {

// False, logged, when no sibling bears the name.
bool MoveOntoSibling(rt::GameObject& highlight, std::string_view targetName);
void MoveOnto(rt::GameObject& highlight, const rt::GameObject& target);

// The stored name of the selector to highlight, or the default for the stored gender.
std::string_view NameFor(const char* key, std::string_view maleDefault, std::string_view femaleDefault,
                         std::string& storage);

}  // namespace OutlinePlacement
