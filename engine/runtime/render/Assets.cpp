// The asset registry and parametric meshes.
#include "runtime/render/Assets.h"

#include "runtime/log/Log.h"
#include "runtime/render/AssetRecipe.h"
#include "runtime/render/Primitives.h"
#include "runtime/render/TextureGen.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/UiTextures.h"

#include <glm/vector_relational.hpp>

#include <map>
#include <set>

namespace rt {
namespace {

// Keeps assets by name in one Registry held by the running engine. A lookup tries its map first;
// for textures and meshes a miss is read as a recipe, and the result is stored under the exact
// text asked for, so later requests share it. Materials and models have to be added beforehand. A
// failed lookup gives null and is logged once through `reported`, but is not stored, so the next
// request tries again. Scene loading reaches the same maps through the functions registered below.
struct Registry {
    std::map<std::string, TexturePtr, std::less<>> textures;
    std::map<std::string, MeshPtr, std::less<>> meshes;
    std::map<std::string, MaterialPtr, std::less<>> materials;
    std::map<std::string, ModelDesc, std::less<>> models;
    std::set<std::string, std::less<>> reported;
    MaterialPtr defaultMaterial;
};

Registry& R() { return Engine::Get().ModuleState<Registry>(); }

void ReportOnce(std::string_view key, const std::string& message) {
    // Callers prefix the key with the asset kind, so a missing texture does not silence the report
    // of a mesh with the same name.
    if (R().reported.insert(std::string(key)).second) Log::Error(message);
}

// Scene data names these kinds of asset; the loader reports a miss with file, object and field.
const bool registered =
    RegisterAsset<Material>("Material",
                            [](std::string_view n) -> std::shared_ptr<const Material> {
                                // Looks in the map directly, because GetMaterial would log the
                                // miss as well.
                                auto it = R().materials.find(n);
                                return it == R().materials.end() ? nullptr : it->second;
                            }) &&
    RegisterAsset<Texture>("Texture", [](std::string_view n) -> std::shared_ptr<const Texture> { return Assets::GetTexture(n); }) &&
    RegisterAsset<Mesh>("Mesh", [](std::string_view n) -> std::shared_ptr<const Mesh> { return Assets::GetMesh(n); });

}  // namespace

void Assets::AddTexture(std::string name, TexturePtr texture) {
    // Must come before the next line, which moves both the name and the pointer away.
    if (texture && texture->name.empty()) texture->name = name;
    R().textures[std::move(name)] = std::move(texture);
    UiTextures::Changed();
}

TexturePtr Assets::GetTexture(std::string_view name) {
    auto& r = R();
    if (auto it = r.textures.find(name); it != r.textures.end()) return it->second;
    std::string error;
    // A texture already made ahead is taken first; the recipe is only run when there is none.
    TexturePtr t = TextureGen::TakeMadeAhead(name);
    if (!t) t = TextureGen::FromRecipe(name, error);
    if (!t) {
        ReportOnce(std::string("texture:") + std::string(name), "Texture '" + std::string(name) + "': " + error);
        return nullptr;
    }
    r.textures.emplace(std::string(name), t);
    return t;
}

void Assets::AddMesh(std::string name, MeshPtr mesh) {
    if (mesh && mesh->name.empty()) mesh->name = name;
    R().meshes[std::move(name)] = std::move(mesh);
}

namespace {

// A mesh of the recipe; for the kinds that are one shape stretched along its axes (boxes, spheres,
// cylinders, cones), also the recipe of that shape at unit size and the stretch.
MeshPtr MakeMesh(std::string_view text, std::string& error, std::string* unitRecipe, glm::vec3* stretch) {
    auto parsed = AssetRecipe::Parse(text, error);
    if (!parsed) return nullptr;
    const AssetRecipe& s = *parsed;
    constexpr int kMaxSegments = 256;
    MeshPtr m;
    std::string unit;
    glm::vec3 scale(1.f);
    // Ends a unit recipe, closing bracket included, so the text before it must leave the bracket
    // open.
    const auto round = [](int segments, bool smooth) {
        return ", segments=" + std::to_string(segments) + ", smooth=" + (smooth ? "1" : "0") + ")";
    };
    const std::string& k = s.kind();
    if (k == "box" || k == "cube") {
        s.AllowOnly({"x", "y", "z", "size"});
        // `size` is the default for each axis: "box(size=2, y=1)" measures 2 by 1 by 2.
        const float size = s.Number("size", 1.f);
        scale = {s.Number("x", size), s.Number("y", size), s.Number("z", size)};
        m = Primitives::Box(scale);
        unit = "box";
    } else if (k == "sphere") {
        s.AllowOnly({"radius", "segments", "rings", "smooth"});
        const float radius = s.Number("radius", 0.5f);
        const int segments = s.Int("segments", 16, 3, kMaxSegments), rings = s.Int("rings", 10, 2, kMaxSegments);
        const bool smooth = s.Flag("smooth", false);
        m = Primitives::Sphere(radius, segments, rings, smooth);
        // Rings, segments and smoothing are part of the unit's name because they change its
        // vertices; only the radius is left to the stretch. "sphere(radius=2)" becomes
        // "sphere(radius=1, rings=10, segments=16, smooth=0)" stretched by 2.
        unit = "sphere(radius=1, rings=" + std::to_string(rings) + round(segments, smooth);
        scale = glm::vec3(radius);
    } else if (k == "cylinder" || k == "cone") {
        const bool cylinder = k == "cylinder";
        if (cylinder) s.AllowOnly({"radius", "height", "segments", "smooth", "hole"});
        else s.AllowOnly({"radius", "height", "segments", "smooth"});
        const float radius = s.Number("radius", 0.5f), height = s.Number("height", cylinder ? 2.f : 1.f);
        const int segments = s.Int("segments", 16, 3, kMaxSegments);
        const bool smooth = s.Flag("smooth", false);
        const float hole = cylinder ? s.Number("hole", 0.f) : 0.f;
        m = cylinder ? Primitives::Cylinder(radius, height, segments, smooth, hole) : Primitives::Cone(radius, height, segments, smooth);
        // The text already ends in ')', so a hole is inserted before that last character: radius 2
        // with hole 1 adds ", hole=0.500000".
        unit = k + "(radius=1, height=1" + round(segments, smooth);
        // The hole in proportion to the radius, at unit size.
        if (hole > 0.f && radius > 0.f) unit.insert(unit.size() - 1, ", hole=" + std::to_string(hole / radius));
        scale = {radius, height, radius};
    } else if (k == "capsule") {
        s.AllowOnly({"radius", "height", "segments", "rings", "smooth"});
        // No unit recipe is set here: stretching a capsule along one axis would distort its round
        // ends.
        m = Primitives::Capsule(s.Number("radius", 0.5f), s.Number("height", 2.f), s.Int("segments", 16, 3, kMaxSegments),
                                s.Int("rings", 4, 1, kMaxSegments), s.Flag("smooth", false));
    } else if (k == "quad") {
        s.AllowOnly({"width", "height"});
        m = Primitives::Quad(s.Number("width", 1.f), s.Number("height", 1.f));
    } else if (k == "plane") {
        s.AllowOnly({"width", "depth"});
        m = Primitives::Plane(s.Number("width", 10.f), s.Number("depth", 10.f));
    } else if (k == "slab") {
        s.AllowOnly({"inner", "outer", "height", "arc", "segments", "smooth"});
        // Unlike the other kinds, segments may be 0 here, and is by default; CurvedSlab receives
        // it as it is.
        m = Primitives::CurvedSlab(s.Number("inner", 2.f), s.Number("outer", 3.f), s.Number("height", 0.3f), s.Number("arc", 30.f),
                                   s.Int("segments", 0, 0, kMaxSegments), s.Flag("smooth", false));
    } else {
        error = "unknown mesh kind '" + k + "' (box, sphere, cylinder, capsule, cone, quad, plane, slab)";
        return nullptr;
    }
    // Lookups with bad values returned fallbacks, so a mesh was built anyway; it is dropped here
    // and the first problem reported.
    if (!s.error().empty()) {
        error = "mesh '" + std::string(text) + "': " + s.error();
        return nullptr;
    }
    m->name = std::string(text);
    // A stretch that flattens or mirrors the shape would turn its normals: drawn as made.
    const bool stretched = scale != glm::vec3(1.f) && glm::all(glm::greaterThan(scale, glm::vec3(1e-4f))) &&
                           glm::all(glm::lessThan(scale, glm::vec3(1e6f)));
    // The two outputs are set together, so a caller that passes unitRecipe must pass stretch too.
    // A shape already at unit size has scale 1 and leaves unitRecipe empty.
    if (unitRecipe && !unit.empty() && stretched) {
        *unitRecipe = std::move(unit);
        *stretch = scale;
    }
    return m;
}

}  // namespace

// Builds a new mesh on each call, neither looking in the registry nor storing the result.
MeshPtr Assets::MeshFromRecipe(std::string_view text, std::string& error) { return MakeMesh(text, error, nullptr, nullptr); }

MeshPtr Assets::GetMesh(std::string_view name) {
    auto& r = R();
    if (auto it = r.meshes.find(name); it != r.meshes.end()) return it->second;
    std::string error, unit;
    glm::vec3 stretch(1.f);
    MeshPtr m = MakeMesh(name, error, &unit, &stretch);
    if (!m) {
        ReportOnce(std::string("mesh:") + std::string(name), "Mesh '" + std::string(name) + "': " + error);
        return nullptr;
    }
    r.meshes.emplace(std::string(name), m);
    // Shapes of equal tessellation share one unit mesh: "box(size=2)" and "box(x=3)" both refer to
    // "box". The recursion goes one level deep, since a unit recipe has scale 1 and yields no unit
    // of its own.
    if (!unit.empty() && unit != name)
        if (MeshPtr shape = GetMesh(unit)) m->SetShape(std::move(shape), stretch);
    return m;
}

void Assets::AddMaterial(MaterialPtr material) {
    if (!material) return;
    const std::string name = material->name;
    // Adding a name again replaces the entry; whoever holds the old shared pointer keeps the old
    // material.
    R().materials[name] = std::move(material);
}

MaterialPtr Assets::GetMaterial(std::string_view name) {
    auto& r = R();
    if (auto it = r.materials.find(name); it != r.materials.end()) return it->second;
    ReportOnce(std::string("material:") + std::string(name), "Material '" + std::string(name) + "' is not defined");
    return nullptr;
}

const MaterialPtr& Assets::DefaultMaterial() {
    auto& r = R();
    // Made on first use and then kept, so callers within one run share the same object.
    if (!r.defaultMaterial) {
        r.defaultMaterial = std::make_shared<Material>();
        r.defaultMaterial->name = "Default";
    }
    return r.defaultMaterial;
}

void Assets::AddModel(ModelDesc model) {
    const std::string name = model.name;
    R().models[name] = std::move(model);
}

const ModelDesc* Assets::GetModel(std::string_view name) {
    auto& r = R();
    // The pointer leads into the map, whose elements stay in place as others are added. Adding the
    // same name again overwrites the model it points to.
    if (auto it = r.models.find(name); it != r.models.end()) return &it->second;
    ReportOnce(std::string("model:") + std::string(name), "Model '" + std::string(name) + "' is not defined");
    return nullptr;
}

}  // namespace rt
