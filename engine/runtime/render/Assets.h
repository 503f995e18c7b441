// The run's asset registry: textures, meshes, materials and model descriptions by name, shared
// by every renderer that names them, kept by the running engine. Textures and meshes may also be named parametrically
// ("bricks(rows=6)", "slab(inner=2, outer=3, height=0.3, arc=40)"); those are generated on first
// request and kept. Unknown or malformed names are logged once and give nullptr.
#pragma once

#include "runtime/render/Material.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/ModelDesc.h"
#include "runtime/render/Texture.h"

#include <string>
#include <string_view>

namespace rt {

class Assets {
public:
    static void AddTexture(std::string name, TexturePtr texture);
    static TexturePtr GetTexture(std::string_view nameOrRecipe);

    static void AddMesh(std::string name, MeshPtr mesh);
    // Kinds: box(x, y, z | size), sphere(radius, segments, rings, smooth), cylinder(radius, height,
    // segments, smooth), capsule(radius, height, segments, rings, smooth), cone(radius, height,
    // segments, smooth), quad(width, height), plane(width, depth), slab(inner, outer, height, arc,
    // segments, smooth).
    static MeshPtr GetMesh(std::string_view nameOrRecipe);
    static MeshPtr MeshFromRecipe(std::string_view recipe, std::string& error);

    static void AddMaterial(MaterialPtr material);  // by material->name
    static MaterialPtr GetMaterial(std::string_view name);
    // The lit white material renderers fall back to.
    static const MaterialPtr& DefaultMaterial();

    static void AddModel(ModelDesc model);  // by model.name
    static const ModelDesc* GetModel(std::string_view name);
};

}  // namespace rt
