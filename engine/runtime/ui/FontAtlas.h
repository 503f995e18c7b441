// The glyphs of one face at one pixel size, baked on first use into coverage texture pages (drawn
// white with the coverage as alpha). A page that fills up is followed by another, so texture coordinates
// handed out earlier never change.
#pragma once

#include "runtime/render/Texture.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace rt {

class Font;

struct GlyphInfo {
    int glyph = 0;              // index in the face
    float advance = 0.f;        // pixels
    glm::vec2 offset{0.f};      // lower left of the bitmap from the pen on the baseline, y up
    glm::vec2 size{0.f};        // bitmap size in pixels; 0 for blanks
    glm::vec2 uvMin{0.f}, uvMax{0.f};
    int page = -1;              // -1: nothing to draw
};

class FontAtlas {
public:
    FontAtlas(std::shared_ptr<Font> font, int pixelSize);
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    int pixelSize() const { return pixelSize_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    const GlyphInfo& Glyph(char32_t cp);
    // Pixels to add between two characters; looked up in the face once per pair (the face's
    // kerning tables are slow to search).
    float Kerning(char32_t left, char32_t right);
    const TexturePtr& page(int index) const { return pages_[static_cast<size_t>(index)]; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    int pageSide() const { return side_; }  // of every page but the first, which may be smaller

private:
    GlyphInfo Bake(char32_t cp);
    bool Place(int w, int h, int& x, int& y);
    void AddPage(int glyphWidth, int glyphHeight);

    // Weak: the face keeps its atlases; a glyph first asked for after the face is gone stays blank.
    std::weak_ptr<Font> font_;
    int pixelSize_;
    float scale_;
    float ascent_, descent_, lineGap_;
    int side_;
    std::string name_;
    std::array<GlyphInfo, 128> ascii_{};
    std::array<bool, 128> asciiBaked_{};
    std::unordered_map<char32_t, GlyphInfo> others_;
    static constexpr int kAsciiFirst = 32, kAsciiCount = 95;  // printable ASCII
    std::vector<float> asciiKerning_;                          // NaN: not looked up yet
    std::unordered_map<std::uint64_t, float> otherKerning_;
    std::vector<TexturePtr> pages_;
    int cursorX_ = 0, cursorY_ = 0, shelfHeight_ = 0;
    std::vector<std::uint8_t> scratch_;
};

}  // namespace rt
