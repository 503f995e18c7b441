// Reference remapping through reflection.
#include "runtime/scene/ReferenceRemap.h"

#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

namespace rt {
namespace {

// Gives nullptr for an object that was not copied, which callers take as "leave the reference
// alone". The downcast holds only while the map pairs a GameObject with a GameObject.
GameObject* MappedObject(const CopyMap& map, const GameObject* o) {
    auto it = map.find(o);
    return it == map.end() ? nullptr : static_cast<GameObject*>(it->second);
}

// Rewrites one reflected value in place. References are looked up in the map, while arrays and
// structs recurse until they reach references. A target missing from the map is kept, so a copy
// still points at things outside the copied tree.
void RemapValue(void* value, const FieldType& type, const CopyMap& map) {
    switch (type.kind) {
        case FieldKind::ObjectRef: {
            auto& ref = *static_cast<Ref<GameObject>*>(value);
            if (GameObject* m = MappedObject(map, ref.get())) ref = Ref<GameObject>(m);
            break;
        }
        case FieldKind::ComponentRef:
            // The concrete component type is unknown here, so the reference is read and written
            // through the field type's own accessors.
            if (Component* c = type.getComponent(value))
                if (auto it = map.find(c); it != map.end()) type.setComponent(value, static_cast<Component*>(it->second));
            break;
        case FieldKind::Event:
            // A call can refer to the copied tree through its target, its object argument or both,
            // so each is looked up separately.
            for (EventCall& call : static_cast<Event*>(value)->calls) {
                if (GameObject* m = MappedObject(map, call.target.get())) call.target = Ref<GameObject>(m);
                if (GameObject* m = MappedObject(map, call.arg.object.get())) call.arg.object = Ref<GameObject>(m);
            }
            break;
        case FieldKind::Array: {
            const size_t n = type.arraySize(value);
            for (size_t i = 0; i < n; ++i) RemapValue(type.arrayAt(value, i), *type.element, map);
            break;
        }
        case FieldKind::Struct:
            // A struct whose type is not registered has no field list to walk and stays as it was
            // copied.
            if (const TypeInfo* info = TypeRegistry::Find(type.cpp)) RemapReferences(value, *info, map);
            break;
        default:
            break;
    }
}

}  // namespace

void RemapReferences(void* owner, const TypeInfo& info, const CopyMap& map) {
    // The base's fields first, as AllFields lists them, without making the list: this runs for
    // every component of every copy made in play.
    if (const TypeInfo* base = info.Base()) RemapReferences(owner, *base, map);
    for (const FieldInfo& f : info.fields) RemapValue(f.address(owner), *f.type, map);
}

}  // namespace rt
