// PNG output through stb_image_write (kept private to this file).
#include "runtime/render/Screenshot.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

namespace rt {

// Checks that the pixel buffer matches the stated size, copies it with the rows in reverse order
// and full alpha, and passes the copy to stb_image_write. The caller's image stays unchanged, and
// each failure leaves a message in `error`.
bool Screenshot::WritePng(const FrameImage& image, const std::string& path, std::string& error) {
    const size_t row = static_cast<size_t>(image.width) * 4;
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != row * static_cast<size_t>(image.height)) {
        error = "no picture to save";
        return false;
    }
    std::vector<std::uint8_t> flipped(image.rgba.size());
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&flipped[static_cast<size_t>(y) * row], &image.rgba[static_cast<size_t>(image.height - 1 - y) * row], row);
    // The frame's alpha is whatever blending left; a screenshot is opaque.
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    // Cleared so that the message below cannot quote an error left by an earlier call; if it is
    // still 0 after a failure, no reason is added.
    errno = 0;
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, flipped.data(), static_cast<int>(row))) {
        error = "cannot write '" + path + "'" + (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

}  // namespace rt
