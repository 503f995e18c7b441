// Writing read-back frames as PNG files.
#pragma once

#include "runtime/render/RenderBackend.h"

#include <string>

namespace rt {

class Screenshot {
public:
    // Writes `image` (row 0 at the bottom) top row first, as image viewers expect. False, with
    // `error` set, when the file cannot be written.
    static bool WritePng(const FrameImage& image, const std::string& path, std::string& error);
};

}  // namespace rt
