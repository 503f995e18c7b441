// The glyphs of one face at one pixel size, baked on first use into texture pages (white with
// coverage in alpha). A page that fills up is followed by another, so texture coordinates
// handed out earlier never change.
#pragma once

#include "runtime/render/Texture.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <memory>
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
    float Kerning(const GlyphInfo& left, const GlyphInfo& right) const;
    const TexturePtr& page(int index) const { return pages_[static_cast<size_t>(index)]; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    int pageSide() const { return side_; }

private:
    GlyphInfo Bake(char32_t cp);
    bool Place(int w, int h, int& x, int& y);
    void AddPage();

    std::shared_ptr<Font> font_;
    int pixelSize_;
    float scale_;
    float ascent_, descent_, lineGap_;
    int side_;
    std::array<GlyphInfo, 128> ascii_{};
    std::array<bool, 128> asciiBaked_{};
    std::unordered_map<char32_t, GlyphInfo> others_;
    std::vector<TexturePtr> pages_;
    int cursorX_ = 0, cursorY_ = 0, shelfHeight_ = 0;
    std::vector<std::uint8_t> scratch_;
};

}  // namespace rt
