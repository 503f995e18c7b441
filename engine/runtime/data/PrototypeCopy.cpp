// Deep copies of prototype trees with references inside them remapped.
#include "runtime/data/PrototypeCopy.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "runtime/scene/GameObject.h"
#include "runtime/scene/ReferenceRemap.h"
#include "runtime/scene/TypeRegistry.h"

namespace rt {
namespace {

// Copies a prototype tree in two passes. CopyTree goes from the top down, clones the components
// and enters each object and component with its copy in the map; Into then rewrites the references
// of the copied components through that map. The second pass has to wait for the whole tree,
// because a reference may point at an object copied later. A component type without a registered
// clone stops the copy and leaves the target partly filled.
bool CopyTree(const GameObject& src, GameObject& dst, CopyMap& map, std::vector<Component*>& copies,
              std::string& error) {
    dst.tag = src.tag;
    dst.layer = src.layer;
    dst.transform().SetLocalPosition(src.transform().localPosition());
    dst.transform().SetLocalRotation(src.transform().localRotation());
    dst.transform().SetLocalScale(src.transform().localScale());
    dst.SetActive(src.activeSelf());
    map[&src] = &dst;
    for (const auto& c : src.components()) {
        const TypeInfo* info = TypeRegistry::Of(*c);
        if (!info || !info->clone) {
            error = "a component of '" + src.name + "' cannot be copied: its type has no registered copy";
            return false;
        }
        std::unique_ptr<Component> copy = info->clone(*c);
        copy->engineState().callbacks = c->engineState().callbacks;
        Component* added = dst.AddComponent(std::move(copy));
        map[c.get()] = added;
        copies.push_back(added);
    }
    for (const Transform* child : src.transform().children()) {
        const GameObject& from = child->gameObject();
        if (!CopyTree(from, *dst.AddPrototypeChild(from.name), map, copies, error)) return false;
    }
    return true;
}

}  // namespace

bool PrototypeCopy::Into(const GameObject& source, GameObject& target, std::string& error) {
    CopyMap map;
    std::vector<Component*> copies;
    if (!CopyTree(source, target, map, copies, error)) return false;
    for (Component* c : copies)
        if (const TypeInfo* info = TypeRegistry::Of(*c)) RemapReferences(c, *info, map);
    return true;
}

// A lone object has nothing below it and gives 1; a root with a child and a grandchild gives 3.
int PrototypeCopy::Height(const GameObject& root) {
    int below = 0;
    for (const Transform* child : root.transform().children()) below = std::max(below, Height(child->gameObject()));
    return below + 1;
}

}  // namespace rt
