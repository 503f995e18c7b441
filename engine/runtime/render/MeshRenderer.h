// Draws a mesh asset with a material at its object's transform while enabled (shown). In scene
// data the mesh and the material are named ("mesh": "slab(inner=2, outer=3, arc=40)",
// "material": "Stone") and checked as the scene loads.
#pragma once

#include "runtime/render/Mesh.h"
#include "runtime/render/Renderer.h"
#include "runtime/scene/Color.h"

#include <string_view>

namespace rt {

class MeshRenderer : public Renderer {
public:
    // Scene-set; nothing is drawn without a mesh, and the default material stands in for none.
    MeshPtr mesh;
    // Multiplied with the material's colour, so objects can differ without a material copy.
    Color color;

    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other);

    void OnEnable() override;
    void OnDisable() override;

    void Show() { SetEnabled(true); }
    void Hide() { SetEnabled(false); }

    // By asset name or recipe; false (logged) when there is no such asset, leaving it unchanged.
    bool SetMesh(std::string_view nameOrRecipe);
    void SetMesh(MeshPtr m) { mesh = std::move(m); }
    bool SetMaterial(std::string_view name);

    // What to draw: the shared material, or the default one.
    const Material* DrawnMaterial() const;

    // The render system's bookkeeping.
    int systemIndex = -1;
};

}  // namespace rt
