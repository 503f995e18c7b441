// The template cache and its cycle check.
#include "runtime/data/TemplateStore.h"

#include "runtime/data/ContentPath.h"
#include "runtime/data/SceneFileReader.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/GameObject.h"

namespace rt {
namespace {
// Template files placing templates; deeper chains are refused before the stack is at risk.
constexpr size_t kMaxNesting = 32;
}  // namespace

// Dropped with the engine after its scene, so no live object outlives the prototypes it was
// cloned from.
TemplateStore& TemplateStore::Instance() { return Engine::Get().ModuleState<TemplateStore>(); }

GameObject* TemplateStore::Get(std::string_view contentDir, std::string_view name, std::string& error) {
    if (!ContentPath::IsSafeName(name)) {
        error = "not a valid template name (letters, digits, spaces and _ - . ( ), with '/' between folders)";
        return nullptr;
    }
    const std::string dir = ContentPath::Normalize(contentDir);
    std::string key = dir + '\n' + std::string(name);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second.get();
    for (size_t i = 0; i < loading_.size(); ++i) {
        if (loading_[i].first != key) continue;
        error = "template cycle: ";
        for (size_t j = i; j < loading_.size(); ++j) error += loading_[j].second + " -> ";
        error += std::string(name);
        return nullptr;
    }
    if (loading_.size() >= kMaxNesting) {
        error = "templates nested more than " + std::to_string(kMaxNesting) + " deep";
        return nullptr;
    }
    loading_.emplace_back(key, std::string(name));
    std::vector<std::unique_ptr<GameObject>> roots;
    const bool ok = SceneFileReader::Read(dir, "templates/" + std::string(name) + ".json",
                                          SceneFileReader::Kind::Template, roots, error);
    loading_.pop_back();
    if (!ok) return nullptr;
    if (roots.size() != 1) {
        error = ContentPath::Display(dir, "templates/" + std::string(name) + ".json") + ": not one root object";
        return nullptr;
    }
    return (cache_[std::move(key)] = std::move(roots.front())).get();
}

}  // namespace rt
