// Publishing the content's materials and clips.
#include "runtime/data/AssetLibrary.h"

#include "runtime/data/TemplateStore.h"
#include "runtime/render/Assets.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

#include <filesystem>
#include <set>

namespace rt {
namespace {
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
    std::set<std::string, std::less<>> dirs;
};
}  // namespace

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
        for (const MaterialFloat& f : data.floats) m->SetFloat(f.name, f.value);
        Assets::AddMaterial(std::move(m));
    }
    return true;
}

bool AssetLibrary::EnsureLoaded(const std::string& contentDir, std::string& error) {
    std::set<std::string, std::less<>>& published = Engine::Get().ModuleState<Published>().dirs;
    if (published.count(contentDir)) return true;
    if (!std::filesystem::exists(std::filesystem::path(contentDir) / "templates" / "AssetLibrary.json")) {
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
            error = "templates/AssetLibrary.json: " + error;
            return false;
        }
    published.insert(contentDir);
    return true;
}

}  // namespace rt
