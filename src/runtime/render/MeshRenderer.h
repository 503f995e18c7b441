// Draws a mesh asset with a material at its object's transform while enabled (shown).
#pragma once

#include "runtime/render/Mesh.h"
#include "runtime/render/Renderer.h"
#include "runtime/scene/Color.h"

#include <string>

namespace rt {

class MeshRenderer : public Renderer {
public:
    // Scene-set: an asset name or a parametric mesh ("box", "slab(inner=2, outer=3, arc=40)").
    std::string mesh;
    // Scene-set: the shared material's asset name; empty: the default material.
    std::string materialName;
    // Multiplied with the material's colour, so objects can differ without a material copy.
    Color color;

    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other);

    void OnEnable() override;
    void OnDisable() override;

    void Show() { SetEnabled(true); }
    void Hide() { SetEnabled(false); }

    // Replaces the mesh (by asset name, or directly).
    void SetMesh(std::string nameOrRecipe);
    void SetMesh(MeshPtr mesh);
    // The mesh and material to draw, resolved from the names on first use. An unknown mesh draws
    // nothing, an unknown material falls back to the default; the registry logs each name once.
    const Mesh* ResolvedMesh();
    const Material* ResolvedMaterial();

    // The render system's bookkeeping.
    int systemIndex = -1;

protected:
    void ResolveSharedMaterial() override;

private:
    MeshPtr meshAsset_;
    bool meshResolved_ = false;
};

}  // namespace rt
