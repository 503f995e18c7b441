// A texture asset: RGBA8 pixels (or one coverage byte a pixel) kept on the CPU (generated at
// load), uploaded by the GL backend.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class Texture {
public:
    enum class Filter { Linear, Nearest };
    // Coverage: one byte a pixel, drawn as white with that alpha (glyph pages need nothing else,
    // and take a quarter of the room on both sides of the upload).
    enum class Format { Rgba, Coverage };

    std::string name;
    int width = 0;
    int height = 0;
    Format format = Format::Rgba;
    std::vector<std::uint8_t> rgba;  // width * height * bytesPerPixel(), row 0 at the bottom
    Filter filter = Filter::Linear;
    bool repeat = true;

    int bytesPerPixel() const { return format == Format::Coverage ? 1 : 4; }

    // Bump after changing the pixels so the GPU copy is refreshed.
    void MarkChanged() { ++version; }
    unsigned version = 0;

    // Owned by the drawing backend.
    mutable unsigned gpuId = 0;
    mutable unsigned gpuVersion = ~0u;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace rt
