// The texture of an image: set directly by code, or named in scene data and looked up through
// UiTextures (again whenever the name or the lookup changes). An unknown name logs once and
// leaves the image drawn in plain colour.
#pragma once

#include "runtime/render/Texture.h"

#include <string>
#include <string_view>

namespace rt {

class TextureSlot {
public:
    // `owner` names the object in the log line.
    const TexturePtr& Resolve(const std::string& name, std::string_view owner);
    // A texture from code wins over the name until the name changes.
    void Set(TexturePtr texture, const std::string& currentName);
    const TexturePtr& current() const { return texture_; }

private:
    TexturePtr texture_;
    std::string resolvedName_;
    unsigned generation_ = 0;
    bool explicit_ = false;
    bool reported_ = false;
};

}  // namespace rt
