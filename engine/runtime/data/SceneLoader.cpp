// Scenes by name and by index from the content folder.
#include "runtime/data/SceneLoader.h"

#include <vector>

#include "runtime/data/AssetLibrary.h"
#include "runtime/data/ContentPath.h"
#include "runtime/data/SceneFileReader.h"
#include "runtime/log/Log.h"

namespace rt {

SceneLoader::SceneLoader(std::string contentDir)
    : contentDir_(contentDir.empty() ? ContentPath::DefaultDir() : ContentPath::Normalize(contentDir)) {}

std::unique_ptr<SceneData> SceneLoader::Load(std::string_view name, std::string& error) {
    if (!ContentPath::IsSafeName(name)) {
        // Appended, not "'" + std::string(...): g++ 12 warns falsely (-Wrestrict) on that at -O2.
        error = std::string("'").append(name.substr(0, 80)).append("' is not a valid scene name");
        return nullptr;
    }
    // Scenes name the shared materials and clips, so they must be known before a scene is read.
    if (!AssetLibrary::EnsureLoaded(contentDir_, error)) return nullptr;
    std::vector<std::unique_ptr<GameObject>> roots;
    if (!SceneFileReader::Read(contentDir_, "scenes/" + std::string(name) + ".json", SceneFileReader::Kind::Scene,
                               roots, error))
        return nullptr;
    auto scene = std::make_unique<SceneData>();
    scene->name = std::string(name);
    scene->roots = std::move(roots);
    return scene;
}

std::optional<std::string> SceneLoader::NameOfIndex(int index) const {
    std::vector<std::string> names;
    std::string error;
    if (!SceneFileReader::ReadNameList(contentDir_, "scenes/index.json", names, error)) {
        Log::Error("Scene index not read: " + error);
        return std::nullopt;
    }
    if (index < 0 || static_cast<size_t>(index) >= names.size()) return std::nullopt;
    return names[static_cast<size_t>(index)];
}

}  // namespace rt
