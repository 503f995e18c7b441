// The content's shared assets that scenes name: materials and animation clips, authored in
// content/templates/AssetLibrary.json as the fields of an AssetLibrary component (and of those of the
// templates its children place), read with the same checks as any scene data and published to the
// asset registries before the first scene.
#pragma once

#include "runtime/anim/AnimationClip.h"
#include "runtime/render/Material.h"
#include "runtime/render/Texture.h"
#include "runtime/scene/Color.h"
#include "runtime/scene/Component.h"

#include <string>
#include <vector>

namespace rt {

struct MaterialFloat {
    std::string name;
    float value = 0.f;
};

struct MaterialData {
    std::string name;
    std::string shader = "lit";
    Color color;
    std::shared_ptr<Texture> mainTexture;  // a texture name or recipe ("bricks(rows=8)")
    Material::Blend blend = Material::Blend::Opaque;
    std::vector<MaterialFloat> floats;
};

class AssetLibrary : public Component {
public:
    std::vector<MaterialData> materials;
    std::vector<AnimationClipData> clips;

    // Registers the materials and clips; false with `error` naming the first bad clip.
    bool Publish(std::string& error) const;

    // Reads and publishes the library of `contentDir` once per run; a folder without one has no
    // shared assets. False with `error` when the library is malformed.
    static bool EnsureLoaded(const std::string& contentDir, std::string& error);

    // The texture recipes the library of `contentDir` names (its templates placed within it
    // included), read without building it, so that they can be made before it is loaded. Touches
    // nothing of the running engine; a file it cannot read adds none.
    static std::vector<std::string> TextureRecipes(const std::string& contentDir);
};

}  // namespace rt
