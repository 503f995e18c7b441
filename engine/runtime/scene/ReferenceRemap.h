// Pointing the references of copied components at the copies: after a tree is copied, every
// object, component and event reference that pointed inside the original is moved to its copy.
#pragma once

#include <unordered_map>

namespace rt {

class Object;
struct TypeInfo;

// Original object or component -> its copy.
using CopyMap = std::unordered_map<const Object*, Object*>;

// Remaps the reflected fields of `owner` (a Component* for components, the struct otherwise).
void RemapReferences(void* owner, const TypeInfo& info, const CopyMap& map);

}  // namespace rt
