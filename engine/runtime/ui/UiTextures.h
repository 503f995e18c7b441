// Textures for images named in scene data: the run's asset registry, unless another resolver is
// installed. Images look their texture up through it and again whenever it changes.
#pragma once

#include "runtime/render/Texture.h"

#include <functional>
#include <string_view>

namespace rt {

class UiTextures {
public:
    using Resolver = std::function<TexturePtr(std::string_view name)>;

    // Null puts the asset registry back.
    static void SetResolver(Resolver resolver);
    // The installed resolver (empty when none), so that whoever replaces it can put it back.
    static Resolver CurrentResolver();
    // Null when no resolver is installed or it does not know the name.
    static TexturePtr Find(std::string_view name);
    // Tells images to look their textures up again (the registry gained textures).
    static void Changed();
    // Bumped by SetResolver and Changed.
    static unsigned generation();
};

}  // namespace rt
