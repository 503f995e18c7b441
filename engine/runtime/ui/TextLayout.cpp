// Line breaking, alignment and glyph placement.
#include "runtime/ui/TextLayout.h"

#include "runtime/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {
// Turns text into placed glyphs and caret stops. Build decodes the bytes into one record per
// character, has BreakLines group the records into lines, then walks the lines to align them,
// place glyphs and note the pen position before each character and at each line's end. Line and
// CaretAt read what the last Build left behind, so they need the same text that was laid out.
constexpr float kFitSlack = 0.01f;  // pixels: rounding must not push a line that fits onto the next

bool IsSpace(char32_t cp) { return cp == U' ' || cp == 0x3000; }
}  // namespace

void TextLayout::Build(std::string_view text, FontAtlas& atlas, const TextSettings& s) {
    chars_.clear();
    glyphs_.clear();
    stops_.clear();
    textBytes_ = static_cast<std::uint32_t>(text.size());

    // Starts true so that the first character does not look back into an empty list for kerning.
    bool afterBreak = true;
    for (size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<std::uint32_t>(pos);
        char32_t cp = Utf8::Next(text, pos);
        if (cp == U'\r') {
            if (pos < text.size() && text[pos] == '\n') ++pos;  // "\r\n" is one break
            cp = U'\n';
        }
        if (cp == U'\t') cp = U' ';
        // A newline borrows the space's glyph to keep the pointer usable; its advance is not added
        // to any line.
        const GlyphInfo* g = &atlas.Glyph(cp == U'\n' ? U' ' : cp);
        const float kern = !afterBreak && cp != U'\n' ? atlas.Kerning(chars_.back().cp, cp) : 0.f;
        chars_.push_back({cp, byte, g, kern});
        afterBreak = cp == U'\n';
    }
    BreakLines(s.box.x, s.wrap);

    ascent_ = atlas.ascent();
    descent_ = atlas.descent();
    lineHeight_ = atlas.lineHeight() * s.lineSpacing;
    const float glyphHeight = ascent_ - descent_;

    int visible = static_cast<int>(lines_.size());
    if (s.truncate) {
        // The first line needs only the glyph height, each further one a full line height. With
        // heights 20 and 24, a box of 70 fits 1 + floor(50.01 / 24) = 3 lines.
        const int fit = s.box.y + kFitSlack < glyphHeight
                            ? 0
                            : 1 + static_cast<int>(std::floor((s.box.y - glyphHeight + kFitSlack) / std::max(lineHeight_, 1e-3f)));
        visible = std::min(visible, fit);
    }
    const int blockLines = std::max(visible, 1);
    const float blockHeight = static_cast<float>(blockLines - 1) * lineHeight_ + glyphHeight;

    // Relies on the enum being declared in rows of three: MiddleRight is 5, giving row 1 and
    // column 2.
    const int row = static_cast<int>(s.alignment) / 3;  // 0 upper, 1 middle, 2 lower
    const int column = static_cast<int>(s.alignment) % 3;
    // Top edge of the block with y up: a block of 40 in a box of 100 starts at 100, 70 or 40.
    const float top = row == 0 ? s.box.y : row == 1 ? (s.box.y + blockHeight) * 0.5f : blockHeight;
    const float firstBaseline = std::round(top - ascent_);

    float widest = 0.f;
    for (size_t li = 0; li < lines_.size(); ++li) {
        LineSpan& line = lines_[li];
        // A line wider than the box gets a negative x when centred or right-aligned, so it sticks
        // out on the left.
        line.x = std::round(column == 0 ? 0.f : column == 1 ? (s.box.x - line.width) * 0.5f : s.box.x - line.width);
        line.baseline = firstBaseline - static_cast<float>(li) * lineHeight_;
        const bool shown = static_cast<int>(li) < visible;
        if (shown) widest = std::max(widest, line.width);

        float pen = line.x;
        for (int i = line.begin; i < line.end; ++i) {
            const Char& c = chars_[static_cast<size_t>(i)];
            if (i > line.begin) pen += c.kern;
            // Hidden lines get stops as well, so a caret can be located in truncated text.
            stops_.push_back({c.byte, pen, static_cast<int>(li)});
            const GlyphInfo& g = *c.glyph;
            if (shown && g.page >= 0) {
                PlacedGlyph pg;
                pg.min = {std::round(pen + g.offset.x), line.baseline + g.offset.y};
                pg.max = pg.min + g.size;
                pg.uvMin = g.uvMin;
                pg.uvMax = g.uvMax;
                pg.page = g.page;
                glyphs_.push_back(pg);
            }
            pen += g.advance;
        }
        // Where a word was cut, this is also the first byte of the next line, which gives two
        // stops for one offset; CaretAt relies on the later one following it.
        const std::uint32_t endByte =
            line.end < static_cast<int>(chars_.size()) ? chars_[static_cast<size_t>(line.end)].byte : textBytes_;
        stops_.push_back({endByte, pen, static_cast<int>(li)});
    }
    size_ = chars_.empty() || visible == 0 ? glm::vec2(0.f) : glm::vec2(widest, blockHeight);
}

// Yields at least one line even for empty text, so there is a line for the caret to stand on.
void TextLayout::BreakLines(float maxWidth, bool wrap) {
    lines_.clear();
    const int n = static_cast<int>(chars_.size());
    int i = 0;
    for (;;) {
        const int start = i;
        float x = 0.f;
        int lastSpace = -1;
        float widthAtSpace = 0.f;
        bool broke = false, newline = false;
        for (int j = start; j < n; ++j) {
            const Char& c = chars_[static_cast<size_t>(j)];
            if (c.cp == U'\n') {
                lines_.push_back({start, j, x, 0.f, 0.f});
                i = j + 1;
                broke = newline = true;
                break;
            }
            // The first character of a line drops its kerning, as in Build; the two must agree or
            // the widths used for alignment would be off.
            const float w = c.glyph->advance + (j > start ? c.kern : 0.f);
            if (IsSpace(c.cp)) {
                // Spaces never force a break themselves; they hang past the edge until a word
                // does. A break drops the whole run of spaces.
                if (j == start || !IsSpace(chars_[static_cast<size_t>(j - 1)].cp)) {
                    // Remembers the start of a run of spaces, so the width of a wrapped line
                    // leaves the whole run out.
                    lastSpace = j;
                    widthAtSpace = x;
                }
                x += w;
                continue;
            }
            // Requiring one character before a break guarantees progress in a box narrower than a
            // glyph.
            if (wrap && j > start && x + w > maxWidth + kFitSlack) {
                // With advances of 10 and a width of 45, "ab cdef" overflows at "d" and breaks at
                // the space, leaving "ab" with width 20. A space that opens the line does not
                // qualify, as breaking there would give an empty line.
                if (lastSpace > start) {
                    lines_.push_back({start, lastSpace, widthAtSpace, 0.f, 0.f});
                    i = lastSpace + 1;
                } else {
                    // A word longer than the line is cut between characters.
                    lines_.push_back({start, j, x, 0.f, 0.f});
                    i = j;
                }
                while (i < n && IsSpace(chars_[static_cast<size_t>(i)].cp)) ++i;
                broke = true;
                break;
            }
            x += w;
        }
        if (!broke) {
            lines_.push_back({start, n, x, 0.f, 0.f});
            return;
        }
        if (i >= n) {
            // A text ending in a newline ends with an empty line (where the caret goes).
            if (newline) lines_.push_back({n, n, 0.f, 0.f, 0.f});
            return;
        }
    }
}

std::string_view TextLayout::Line(std::string_view text, int index) const {
    if (index < 0 || index >= static_cast<int>(lines_.size())) return {};
    const LineSpan& l = lines_[static_cast<size_t>(index)];
    const auto byteOf = [&](int i) {
        return i < static_cast<int>(chars_.size()) ? chars_[static_cast<size_t>(i)].byte : textBytes_;
    };
    // Clamped so that a text shorter than the one laid out gives a shorter or empty view instead
    // of an out-of-range start.
    const size_t b = std::min<size_t>(byteOf(l.begin), text.size());
    const size_t e = std::min<size_t>(byteOf(l.end), text.size());
    return text.substr(b, e > b ? e - b : 0);
}

TextLayout::Caret TextLayout::CaretAt(size_t offset) const {
    Caret caret;
    caret.height = ascent_ - descent_;
    // Build leaves at least one stop, so this is the case before the first Build.
    if (stops_.empty()) return caret;
    // The last stop at or before the offset: at a break between characters, the start of the
    // next line wins over the end of the previous one.
    auto it = std::upper_bound(stops_.begin(), stops_.end(), offset,
                               [](size_t o, const Stop& s) { return o < s.byte; });
    const Stop& stop = it == stops_.begin() ? stops_.front() : *(it - 1);
    caret.bottom = {stop.x, lines_[static_cast<size_t>(stop.line)].baseline + descent_};
    return caret;
}

}  // namespace rt
