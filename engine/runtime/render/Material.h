// A material: colour, main texture and named float properties, which a shader that declares a
// float uniform of the same name reads. Shared between renderers as an asset; a renderer that must
// differ takes its own copy (Renderer::material()).
#pragma once

#include "runtime/render/Texture.h"
#include "runtime/scene/Color.h"

#include <glm/vec2.hpp>

#include <map>
#include <memory>
#include <string>

namespace rt {

class Material {
public:
    enum class Blend { Opaque, Transparent, Additive };

    std::string name;
    std::string shader = "lit";  // "lit", "unlit", "lightning" (reads "_StartSeed")
    Color color;
    TexturePtr mainTexture;      // null: plain white
    glm::vec2 mainTextureScale{1.f};   // tiling of the main texture
    glm::vec2 mainTextureOffset{0.f};
    Blend blend = Blend::Opaque;
    std::map<std::string, float, std::less<>> floats;

    void SetFloat(std::string_view property, float value) { floats[std::string(property)] = value; }
    float GetFloat(std::string_view property, float fallback = 0.f) const {
        auto it = floats.find(property);
        return it == floats.end() ? fallback : it->second;
    }
    bool HasProperty(std::string_view property) const { return floats.find(property) != floats.end(); }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace rt
