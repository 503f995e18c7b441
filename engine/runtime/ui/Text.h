// A text label: UTF-8 text in a font at a size (canvas units), aligned nine ways in its rectangle,
// wrapped to its width. Glyphs are baked at the size they are drawn in pixels, so text stays crisp
// as the canvas scales. Laid out again only when the text, size, rectangle or settings change.
#pragma once

#include "runtime/ui/Font.h"
#include "runtime/ui/FontAtlas.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/TextLayout.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt {

class Text : public Graphic {
public:
    enum class HorizontalWrap { Wrap, Overflow };
    enum class VerticalWrap { Truncate, Overflow };

    std::string text;
    std::string font{Font::kDefaultName};
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
    VerticalWrap verticalOverflow = VerticalWrap::Overflow;
    float lineSpacing = 1.f;

    Text() = default;
    // A copy keeps the settings and lays itself out anew.
    Text(const Text& other);

    void SetText(std::string_view value) {
        if (text != value) text.assign(value);
    }

    // Size the text needs on one line per paragraph (no wrapping), in the element's own units,
    // at the scale it was last drawn with (1 before that).
    glm::vec2 PreferredSize();

    // The layout for a box of `boxPixels` at `scale` pixels per unit; kept until something changes.
    const TextLayout& LayoutFor(glm::vec2 boxPixels, glm::vec2 scale);
    // As of the last draw: the layout and the pixel origin (lower left) it is placed at.
    const TextLayout& layout() const { return cache_.layout; }
    glm::vec2 layoutOrigin() const { return cache_.origin; }
    // The atlas of the last layout (null before the first).
    const std::shared_ptr<FontAtlas>& atlas() const { return cache_.atlas; }

    void Emit(std::vector<Quad2D>& out, const Rect& pixels, glm::vec2 scale) override;

private:
    int PixelSizeFor(glm::vec2 scale) const;
    FontAtlas& AtlasFor(int pixelSize);

    struct Cache {
        std::shared_ptr<Font> face;
        std::string faceName;
        std::shared_ptr<FontAtlas> atlas;
        TextLayout layout;
        bool valid = false;
        std::string text;
        glm::vec2 box{-1.f};
        TextSettings settings;
        glm::vec2 origin{0.f};
        glm::vec2 lastScale{1.f};
        TextLayout measure;
    } cache_;
};

}  // namespace rt
