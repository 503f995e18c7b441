// Lays a text out in a box: lines broken at newlines and, when wrapping, at spaces (or inside a
// word too long for a line), aligned nine ways. Works in pixels at one font atlas; positions are
// relative to the lower left of the box, y up. Reuses its storage, so laying out again allocates
// nothing once it has held a text as long.
#pragma once

#include "runtime/ui/FontAtlas.h"

#include <glm/vec2.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace rt {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextSettings {
    glm::vec2 box{0.f};     // pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;       // break lines to the box's width
    bool truncate = false;  // drop lines that do not fit the box's height
    float lineSpacing = 1.f;
};

struct PlacedGlyph {
    glm::vec2 min{0.f}, max{0.f};
    glm::vec2 uvMin{0.f}, uvMax{0.f};
    int page = 0;
};

class TextLayout {
public:
    void Build(std::string_view text, FontAtlas& atlas, const TextSettings& settings);

    const std::vector<PlacedGlyph>& glyphs() const { return glyphs_; }
    // 0 for an empty text.
    int lineCount() const { return chars_.empty() ? 0 : static_cast<int>(lines_.size()); }
    // Width of the widest line and height of the block of lines, in pixels.
    glm::vec2 size() const { return size_; }
    float lineHeight() const { return lineHeight_; }
    // Byte ranges of the laid-out lines [begin, end), for tests and editing.
    std::string_view Line(std::string_view text, int index) const;
    // Where a caret before byte `offset` stands: the pen's x and the bottom of the line (relative
    // to the box), and the caret's height. An offset inside a code point goes to its start.
    struct Caret {
        glm::vec2 bottom{0.f};
        float height = 0.f;
    };
    Caret CaretAt(size_t offset) const;

private:
    struct Char {
        char32_t cp;
        std::uint32_t byte;
        const GlyphInfo* glyph;
        float kern;  // against the previous character of the same paragraph
    };
    struct LineSpan {
        int begin, end;  // indices into chars_; end excludes a breaking space or newline
        float width;
        float x, baseline;
    };
    struct Stop {
        std::uint32_t byte;
        float x;
        int line;
    };
    void BreakLines(float maxWidth, bool wrap);

    std::vector<Char> chars_;
    std::vector<LineSpan> lines_;
    std::vector<PlacedGlyph> glyphs_;
    std::vector<Stop> stops_;
    glm::vec2 size_{0.f};
    float lineHeight_ = 0.f, ascent_ = 0.f, descent_ = 0.f;
    std::uint32_t textBytes_ = 0;
};

}  // namespace rt
