// The run's cache of template prototype trees (content/templates/<name>.json), each read once and
// shared by every scene and template that places or references it. Prototypes hold the assets
// their data names, found in the run's registries as they are read, so they are the run's too.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class GameObject;

class TemplateStore {
public:
    // The running engine's store.
    static TemplateStore& Instance();

    // The template's prototype root, read on first use; nullptr with `error` for a bad or missing
    // file, an unsafe name, or a template that places itself (directly or through others).
    // Shared by everything that uses it: clone it or read it, never change it.
    GameObject* Get(std::string_view contentDir, std::string_view name, std::string& error);

private:
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> cache_;
    std::vector<std::pair<std::string, std::string>> loading_;  // (key, name), outermost first
};

}  // namespace rt
