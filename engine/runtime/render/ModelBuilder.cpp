// Building model parts as objects.
#include "runtime/render/ModelBuilder.h"

#include "runtime/log/Log.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Transform.h"

#include <unordered_map>

namespace rt {

// Walks the parts in order, creating one object per part under its parent, placing it and giving
// it a renderer if it names a mesh. Parents are looked up among the parts already built, so a
// parent must come before its children. A missing mesh or material is logged and the part stays,
// so the count returned equals the number of parts.
int ModelBuilder::Build(const ModelDesc& model, GameObject& root) {
    std::unordered_map<std::string, GameObject*> parts;
    int built = 0;
    for (const ModelPart& part : model.parts) {
        GameObject* parent = &root;
        if (!part.parent.empty()) {
            auto it = parts.find(part.parent);
            if (it == parts.end())
                Log::Error("Model '" + model.name + "': part '" + part.name + "' names an unknown parent '" + part.parent +
                           "'; placed under the root");
            else
                parent = it->second;
        }
        GameObject* go = GameObject::Create(part.name, &parent->transform());
        Transform& t = go->transform();
        t.SetLocalPosition(part.position);
        t.SetLocalRotation(Transform::FromEuler(part.rotation));
        t.SetLocalScale(part.scale);
        if (!part.mesh.empty()) {
            auto* r = go->AddComponent<MeshRenderer>();
            if (!r->SetMesh(part.mesh))
                Log::Error("Model '" + model.name + "': part '" + part.name + "' has no mesh '" + part.mesh + "'");
            if (!part.material.empty() && !r->SetMaterial(part.material))
                Log::Error("Model '" + model.name + "': part '" + part.name + "' has no material '" + part.material + "'");
            r->color = part.color;
        }
        // emplace keeps the first entry, so children of a repeated name go under the first part
        // that had it.
        if (!part.name.empty()) parts.emplace(part.name, go);
        ++built;
    }
    return built;
}

}  // namespace rt
