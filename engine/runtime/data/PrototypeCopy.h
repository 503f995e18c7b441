// Copies of prototype trees inside scene data: a template placed in a scene or another template
// becomes a private copy that overrides can change without touching the cached original.
#pragma once

#include <string>

namespace rt {

class GameObject;

class PrototypeCopy {
public:
    // Fills `target`, a new prototype without components or children, with a copy of `source`:
    // tag, layer, active flag, placement, components and children (the name stays the target's).
    // References inside the copied tree point at the copies; others keep their targets.
    // False with `error` when a component's type has no registered copy.
    static bool Into(const GameObject& source, GameObject& target, std::string& error);

    // Levels of objects in the tree (1 for a lone object).
    static int Height(const GameObject& root);
};

}  // namespace rt
