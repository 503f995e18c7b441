// A texture asset: RGBA8 pixels kept on the CPU (generated at load), uploaded by the GL backend.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class Texture {
public:
    enum class Filter { Linear, Nearest };

    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, row 0 at the bottom
    Filter filter = Filter::Linear;
    bool repeat = true;

    // Bump after changing the pixels so the GPU copy is refreshed.
    void MarkChanged() { ++version; }
    unsigned version = 0;

    // Owned by the drawing backend.
    mutable unsigned gpuId = 0;
    mutable unsigned gpuVersion = ~0u;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace rt
