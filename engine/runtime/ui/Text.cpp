// Text labels: layout caching and glyph quads.
#include "runtime/ui/Text.h"

#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/TextScale.h"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {
// Draws a label by choosing a pixel size, fetching the font atlas for it, laying the text out and
// emitting one quad per placed glyph. Emit goes through LayoutFor, which rebuilds the cached
// layout only if the atlas, text or settings differ from the last build. PreferredSize measures
// into a layout of its own but shares the cached face and atlas.
const bool registered =
    RegisterEnum<TextAnchor>("TextAnchor", {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2},
                                            {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                                            {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}}) &&
    RegisterEnum<Text::HorizontalWrap>("HorizontalWrapMode", {{"Wrap", 0}, {"Overflow", 1}}) &&
    RegisterEnum<Text::VerticalWrap>("VerticalWrapMode", {{"Truncate", 0}, {"Overflow", 1}}) &&
    RegisterComponent<Text>("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("lineSpacing", &Text::lineSpacing)
        .Done();

bool SameSettings(const TextSettings& a, const TextSettings& b) {
    return a.box == b.box && a.alignment == b.alignment && a.wrap == b.wrap && a.truncate == b.truncate &&
           a.lineSpacing == b.lineSpacing;
}
}  // namespace

Text::Text(const Text& other)
    : Graphic(other), text(other.text), font(other.font), fontSize(other.fontSize), alignment(other.alignment),
      horizontalOverflow(other.horizontalOverflow), verticalOverflow(other.verticalOverflow),
      lineSpacing(other.lineSpacing) {}

int Text::PixelSizeFor(glm::vec2 scale) const {
    // Only the vertical scale counts: size 14 at scale 1.5 and text factor 1 bakes at 21 pixels.
    // The result can be 0, so callers apply the minimum themselves.
    const float px = static_cast<float>(fontSize) * std::abs(scale.y) * TextScale::factor();
    return static_cast<int>(std::lround(std::clamp(px, 0.f, static_cast<float>(Font::kMaxPixelSize))));
}

FontAtlas& Text::AtlasFor(int pixelSize) {
    if (!cache_.face || cache_.faceName != font) {
        cache_.face = Font::Get(font);
        cache_.faceName = font;
        // The old atlas belongs to the previous face and may have the same pixel size, so the
        // check below would keep it.
        cache_.atlas.reset();
        cache_.valid = false;
    }
    if (!cache_.atlas || cache_.atlas->pixelSize() != pixelSize) {
        cache_.atlas = cache_.face->AtlasForSize(pixelSize);
        cache_.valid = false;
    }
    return *cache_.atlas;
}

const TextLayout& Text::LayoutFor(glm::vec2 boxPixels, glm::vec2 scale) {
    cache_.lastScale = scale;
    const int px = std::max(PixelSizeFor(scale), Font::kMinPixelSize);
    // Must come before the validity test below, because changing the face or atlas clears the
    // flag.
    FontAtlas& atlas = AtlasFor(px);
    TextSettings s;
    s.box = boxPixels;
    s.alignment = alignment;
    s.wrap = horizontalOverflow == HorizontalWrap::Wrap;
    s.truncate = verticalOverflow == VerticalWrap::Truncate;
    s.lineSpacing = lineSpacing;
    if (!cache_.valid || cache_.text != text || !SameSettings(s, cache_.settings)) {
        cache_.text = text;
        cache_.settings = s;
        cache_.layout.Build(text, atlas, s);
        cache_.valid = true;
    }
    return cache_.layout;
}

glm::vec2 Text::PreferredSize() {
    const glm::vec2 scale = cache_.lastScale;
    const int px = std::max(PixelSizeFor(scale), Font::kMinPixelSize);
    TextSettings s;
    // The box stays at zero: without wrapping or truncation it shifts the lines but does not
    // affect the measured size.
    s.wrap = false;
    s.lineSpacing = lineSpacing;
    cache_.measure.Build(text, AtlasFor(px), s);
    // Converts pixels back to units, so 60 pixels at scale 1.5 give 40. The floor avoids dividing
    // by a zero scale.
    const float sx = std::max(std::abs(scale.x), 1e-6f), sy = std::max(std::abs(scale.y), 1e-6f);
    return cache_.measure.size() / glm::vec2(sx, sy);
}

void Text::Emit(std::vector<Quad2D>& out, const Rect& pixels, glm::vec2 scale) {
    // Tests the raw size because LayoutFor would raise it to the minimum; text scaled to almost
    // nothing is skipped and keeps its earlier layout.
    if (PixelSizeFor(scale) < Font::kMinPixelSize) return;
    const TextLayout& layout = LayoutFor(pixels.size(), scale);
    cache_.origin = {std::round(pixels.x), std::round(pixels.y)};
    // Empty text has been laid out by now, so a caret can still be placed in it.
    if (text.empty()) return;
    const Color c = drawColor();
    const FontAtlas& atlas = *cache_.atlas;
    for (const PlacedGlyph& g : layout.glyphs()) {
        Quad2D& q = out.emplace_back();
        q.min = cache_.origin + g.min;
        q.max = cache_.origin + g.max;
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        q.color = c;
        q.texture = atlas.page(g.page);
    }
}

}  // namespace rt
