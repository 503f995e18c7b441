// Mesh renderers: registration with the render system and lookup of their assets.
#include "runtime/render/MeshRenderer.h"

#include "runtime/log/Log.h"
#include "runtime/render/Assets.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"

namespace rt {
namespace {
// Adds a renderer to the render system while it is enabled, and swaps its mesh or material by name
// through Assets. Registration runs at static initialization and exposes sharedMaterial under the
// name "material". A failed lookup keeps what was set before, and a renderer without a material is
// drawn with the default one.
const bool registered = RegisterComponent<MeshRenderer>("MeshRenderer")
                            .Field("mesh", &MeshRenderer::mesh)
                            .Field("material", &MeshRenderer::sharedMaterial)
                            .Field("color", &MeshRenderer::color)
                            .Method("Show", &MeshRenderer::Show)
                            .Method("Hide", &MeshRenderer::Hide)
                            .Done();
}  // namespace

// systemIndex is left at -1, because the copy has not been added to the render system itself.
MeshRenderer::MeshRenderer(const MeshRenderer& other) : Renderer(other), mesh(other.mesh), color(other.color) {}

void MeshRenderer::OnEnable() { Engine::Get().GetSystem<RenderSystem>().Add(this); }

void MeshRenderer::OnDisable() {
    // Unlike OnEnable, this allows for the engine or the render system being absent; there is then
    // nothing to leave.
    if (Engine* e = Engine::TryGet())
        if (auto* s = e->FindSystem<RenderSystem>()) s->Remove(this);
}

bool MeshRenderer::SetMesh(std::string_view nameOrRecipe) {
    MeshPtr m = Assets::GetMesh(nameOrRecipe);
    if (!m) return false;
    mesh = std::move(m);
    return true;
}

bool MeshRenderer::SetMaterial(std::string_view name) {
    MaterialPtr m = Assets::GetMaterial(name);
    if (!m) return false;
    sharedMaterial = std::move(m);
    return true;
}

const Material* MeshRenderer::DrawnMaterial() const {
    return sharedMaterial ? sharedMaterial.get() : Assets::DefaultMaterial().get();
}

}  // namespace rt
