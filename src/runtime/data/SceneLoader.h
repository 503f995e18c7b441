// The game's scene source: scenes from content/scenes/<name>.json and the scene index from
// content/scenes/index.json, with templates from content/templates/ shared through TemplateStore.
#pragma once

#include "runtime/scene/Engine.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class SceneLoader : public SceneSource {
public:
    // Reads from `contentDir`, or, when empty, from ContentPath::DefaultDir() (the QUENDRAL_CONTENT
    // environment variable, otherwise the build's content folder).
    explicit SceneLoader(std::string contentDir = {});

    std::unique_ptr<SceneData> Load(std::string_view name, std::string& error) override;
    // The index's name at `index`; nullopt (and a log line if the index file is bad) otherwise.
    std::optional<std::string> NameOfIndex(int index) const override;

    const std::string& contentDir() const { return contentDir_; }

private:
    std::string contentDir_;
};

}  // namespace rt
