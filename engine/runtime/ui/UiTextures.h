// Textures for images named in scene data. The asset registry installs a resolver; images look
// their texture up through it and look again whenever a new resolver is installed.
#pragma once

#include "runtime/render/Texture.h"

#include <functional>
#include <string_view>

namespace rt {

class UiTextures {
public:
    using Resolver = std::function<TexturePtr(std::string_view name)>;

    static void SetResolver(Resolver resolver);
    // Null when no resolver is installed or it does not know the name.
    static TexturePtr Find(std::string_view name);
    // Tells images to look their textures up again (the registry gained textures).
    static void Changed();
    // Bumped by SetResolver and Changed.
    static unsigned generation();
};

}  // namespace rt
