// Publishing the content's materials and clips.
#include "runtime/data/AssetLibrary.h"

#include "runtime/data/ContentPath.h"
#include "runtime/data/TemplateStore.h"
#include "runtime/render/Assets.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace rt {
namespace {
// Registers the material and library types for reflection, then turns the AssetLibrary template of
// a content folder into shared materials and clips. EnsureLoaded gets the built template from
// TemplateStore, collects the AssetLibrary components in its tree and calls Publish on them one
// after another. A folder is remembered in Published once that has succeeded, so later calls
// return at once. TextureRecipes takes a separate path: it scans the template files as plain JSON
// and uses neither the store nor the registries.
const bool registered =
    RegisterEnum<Material::Blend>("MaterialBlend", {{"Opaque", 0}, {"Transparent", 1}, {"Additive", 2}}) &&
    RegisterStruct<MaterialFloat>("MaterialFloat")
        .Field("name", &MaterialFloat::name)
        .Field("value", &MaterialFloat::value)
        .Done() &&
    RegisterStruct<MaterialData>("MaterialData")
        .Field("name", &MaterialData::name)
        .Field("shader", &MaterialData::shader)
        .Field("color", &MaterialData::color)
        .Field("mainTexture", &MaterialData::mainTexture)
        .Field("blend", &MaterialData::blend)
        .Field("floats", &MaterialData::floats)
        .Done() &&
    RegisterComponent<AssetLibrary>("AssetLibrary")
        .Field("materials", &AssetLibrary::materials)
        .Field("clips", &AssetLibrary::clips)
        .Done();

// The content folders whose libraries this run has published.
struct Published {
    // Folders are compared as the text given, so "content" and "./content" count as two.
    std::set<std::string, std::less<>> dirs;
};
}  // namespace

// Clips go first because building one can fail: a bad clip returns before a material of this
// library is added.
bool AssetLibrary::Publish(std::string& error) const {
    for (const AnimationClipData& data : clips) {
        std::string clipError;
        AnimationClipPtr clip = AnimationClip::FromData(data, clipError);
        if (!clip) {
            error = "clip '" + data.name + "': " + clipError;
            return false;
        }
        AnimationClip::Register(std::move(clip));
    }
    for (const MaterialData& data : materials) {
        auto m = std::make_shared<Material>();
        m->name = data.name;
        m->shader = data.shader;
        m->color = data.color;
        m->mainTexture = data.mainTexture;
        m->blend = data.blend;
        // A float the data does not list keeps whatever a new Material starts with.
        for (const MaterialFloat& f : data.floats) m->SetFloat(f.name, f.value);
        Assets::AddMaterial(std::move(m));
    }
    return true;
}

// Works through a list of template names that starts with "AssetLibrary" and grows with each
// "template" text found on the way. A recipe that several materials name is returned several
// times.
std::vector<std::string> AssetLibrary::TextureRecipes(const std::string& contentDir) {
    std::vector<std::string> recipes;
    std::vector<std::string> pending{"AssetLibrary"};
    std::set<std::string, std::less<>> read;
    // A lambda cannot call itself by name, so it is handed itself as the first argument.
    const auto visit = [&](const auto& self, const nlohmann::json& j) -> void {
        if (j.is_array()) {
            for (const nlohmann::json& e : j) self(self, e);
        } else if (j.is_object()) {
            for (const auto& [key, value] : j.items()) {
                // Only texts can be recipes or template names; a null "mainTexture" goes to visit,
                // which ignores it.
                if (!value.is_string()) self(self, value);
                else if (key == "mainTexture") recipes.push_back(value.template get<std::string>());
                else if (key == "template") pending.push_back(value.template get<std::string>());
            }
        }
    };
    while (!pending.empty()) {
        const std::string name = std::move(pending.back());
        pending.pop_back();
        // The insert fails for a name already read, so templates that place each other (A places
        // B, B places A) still come to an end.
        if (!ContentPath::IsSafeName(name) || !read.insert(name).second) continue;
        std::ifstream in(std::filesystem::path(contentDir) / "templates" / (name + ".json"), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A missing file gives an empty text. With exceptions off that parses to a discarded
        // value, neither array nor object, and visit passes over it.
        const nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
        visit(visit, j);
    }
    return recipes;
}

// A failed load is not recorded, so the next call for the same folder tries again.
bool AssetLibrary::EnsureLoaded(const std::string& contentDir, std::string& error) {
    std::set<std::string, std::less<>>& published = Engine::Get().ModuleState<Published>().dirs;
    if (published.count(contentDir)) return true;
    if (!std::filesystem::exists(std::filesystem::path(contentDir) / "templates" / "AssetLibrary.json")) {
        // Recorded as done, so a library file that appears later in the run is not picked up.
        published.insert(contentDir);
        return true;
    }
    std::string readError;
    GameObject* proto = TemplateStore::Instance().Get(contentDir, "AssetLibrary", readError);
    // The library's children may place further libraries (one per model family, say).
    const std::vector<AssetLibrary*> libraries =
        proto ? proto->GetComponentsInChildren<AssetLibrary>(true) : std::vector<AssetLibrary*>{};
    if (libraries.empty()) {
        error = proto ? "templates/AssetLibrary.json holds no AssetLibrary component" : readError;
        return false;
    }
    for (const AssetLibrary* library : libraries)
        if (!library->Publish(error)) {
            // Publish has already named the clip; this puts the file in front of it.
            error = "templates/AssetLibrary.json: " + error;
            return false;
        }
    published.insert(contentDir);
    return true;
}

}  // namespace rt
