// Glyph baking and shelf packing into texture pages.
#include "runtime/ui/FontAtlas.h"

#include "runtime/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace rt {
namespace {
constexpr int kPadding = 1;

int PageSideFor(int pixelSize) {
    if (pixelSize <= 16) return 256;
    if (pixelSize <= 40) return 512;
    return 1024;
}
}  // namespace

FontAtlas::FontAtlas(std::shared_ptr<Font> font, int pixelSize)
    : font_(font), pixelSize_(pixelSize), scale_(font->ScaleForPixelSize(pixelSize)), side_(PageSideFor(pixelSize)),
      name_(font->name()) {
    const Font::VMetrics m = font->Metrics(scale_);
    ascent_ = m.ascent;
    descent_ = m.descent;
    lineGap_ = m.lineGap;
}

const GlyphInfo& FontAtlas::Glyph(char32_t cp) {
    if (cp < 128) {
        if (!asciiBaked_[cp]) {
            ascii_[cp] = Bake(cp);
            asciiBaked_[cp] = true;
        }
        return ascii_[cp];
    }
    if (auto it = others_.find(cp); it != others_.end()) return it->second;
    return others_.emplace(cp, Bake(cp)).first->second;
}

float FontAtlas::Kerning(char32_t left, char32_t right) {
    const auto lookUp = [&] {
        const int a = Glyph(left).glyph, b = Glyph(right).glyph;
        const auto font = font_.lock();
        return font ? font->Kerning(a, b, scale_) : 0.f;
    };
    const auto l = static_cast<int>(left) - kAsciiFirst, r = static_cast<int>(right) - kAsciiFirst;
    if (l >= 0 && l < kAsciiCount && r >= 0 && r < kAsciiCount) {
        if (asciiKerning_.empty()) asciiKerning_.assign(kAsciiCount * kAsciiCount, std::numeric_limits<float>::quiet_NaN());
        float& k = asciiKerning_[static_cast<size_t>(l * kAsciiCount + r)];
        if (std::isnan(k)) k = lookUp();
        return k;
    }
    const std::uint64_t key = (static_cast<std::uint64_t>(left) << 32) | right;
    if (auto it = otherKerning_.find(key); it != otherKerning_.end()) return it->second;
    return otherKerning_.emplace(key, lookUp()).first->second;
}

GlyphInfo FontAtlas::Bake(char32_t cp) {
    GlyphInfo g;
    const auto font = font_.lock();
    if (!font) return g;
    g.glyph = font->GlyphIndex(cp);
    g.advance = font->Advance(g.glyph, scale_);
    // Control characters take no room and draw nothing.
    if (cp < 0x20 || cp == 0x7F) {
        g.advance = 0.f;
        return g;
    }
    int w = 0, h = 0, xOff = 0, yOff = 0;
    if (!font->Rasterise(g.glyph, scale_, scratch_, w, h, xOff, yOff)) return g;
    // A glyph larger than a whole page cannot be placed; it is left blank rather than clipped.
    if (w + 2 * kPadding > side_ || h + 2 * kPadding > side_) return g;
    int x = 0, y = 0;
    if (!Place(w, h, x, y)) {
        AddPage(w, h);
        Place(w, h, x, y);
    }
    Texture& tex = *pages_.back();
    const int side = tex.width;
    for (int r = 0; r < h; ++r) {
        // Texture rows run bottom up; the rasteriser's run top down.
        const int row = y + (h - 1 - r);
        std::memcpy(&tex.rgba[static_cast<size_t>(row) * side + x], &scratch_[static_cast<size_t>(r) * w],
                    static_cast<size_t>(w));
    }
    tex.MarkChanged();
    g.offset = {static_cast<float>(xOff), static_cast<float>(-(yOff + h))};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    const float inv = 1.f / static_cast<float>(side);
    g.uvMin = {static_cast<float>(x) * inv, static_cast<float>(y) * inv};
    g.uvMax = {static_cast<float>(x + w) * inv, static_cast<float>(y + h) * inv};
    g.page = static_cast<int>(pages_.size()) - 1;
    return g;
}

bool FontAtlas::Place(int w, int h, int& x, int& y) {
    if (pages_.empty()) return false;
    const int side = pages_.back()->width;
    if (cursorX_ + w + kPadding > side) {
        cursorY_ += shelfHeight_ + kPadding;
        cursorX_ = kPadding;
        shelfHeight_ = 0;
    }
    if (cursorY_ + h + kPadding > side) return false;
    x = cursorX_;
    y = cursorY_;
    cursorX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

void FontAtlas::AddPage(int w, int h) {
    // Most sizes show a title or a few labels: the first page has half the side of the others (a
    // quarter of the room), unless the glyph that opens it needs more.
    int side = side_;
    if (pages_.empty() && std::max(w, h) + 2 * kPadding <= side_ / 2) side = side_ / 2;
    auto tex = std::make_shared<Texture>();
    tex->name = "font/" + name_ + "/" + std::to_string(pixelSize_) + "/" + std::to_string(pages_.size());
    tex->width = tex->height = side;
    tex->filter = Texture::Filter::Linear;
    tex->repeat = false;
    // Drawn white with the glyphs' coverage as alpha: the quad's colour tints it.
    tex->format = Texture::Format::Coverage;
    tex->rgba.assign(static_cast<size_t>(side) * side, 0);
    pages_.push_back(std::move(tex));
    cursorX_ = kPadding;
    cursorY_ = kPadding;
    shelfHeight_ = 0;
}

}  // namespace rt
