// UTF-8 decoding and boundaries.
#include "runtime/ui/Utf8.h"

namespace rt::Utf8 {

// Decodes, measures and writes UTF-8 on top of one strict check. Valid decides whether a sequence
// is well formed, and Next and PreviousBoundary rely on it, so forward and backward steps treat
// malformed bytes alike, one at a time. On failure `length` stays 1.
bool Valid(std::string_view s, size_t pos, size_t& length) {
    length = 1;
    if (pos >= s.size()) return false;
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) return true;
    size_t n;
    char32_t cp, min;
    if ((b0 & 0xE0) == 0xC0) { n = 2; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { n = 3; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { n = 4; cp = b0 & 0x07; min = 0x10000; }
    else return false;
    if (pos + n > s.size()) return false;
    for (size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    // `min` catches overlong forms: C0 AF decodes to 0x2F, below the 0x80 that two bytes must
    // reach.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    length = n;
    return true;
}

char32_t Next(std::string_view s, size_t& pos) {
    size_t n;
    if (!Valid(s, pos, n)) {
        // Moving on even after a bad byte is what lets the loop in CodePointCount end.
        ++pos;
        return kReplacement;
    }
    const auto b0 = static_cast<unsigned char>(s[pos]);
    char32_t cp = n == 1 ? b0 : n == 2 ? (b0 & 0x1F) : n == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (size_t i = 1; i < n; ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[pos + i]) & 0x3F);
    pos += n;
    return cp;
}

size_t CodePointCount(std::string_view s) {
    size_t count = 0;
    for (size_t pos = 0; pos < s.size(); ++count) Next(s, pos);
    return count;
}

size_t PreviousBoundary(std::string_view s, size_t pos) {
    if (pos == 0) return 0;
    if (pos > s.size()) pos = s.size();
    // Step back over at most three continuation bytes, then accept only a well-formed sequence
    // that ends exactly at `pos`; anything else is a lone byte.
    for (size_t back = 1; back <= 4 && back <= pos; ++back) {
        // For E2 82 AC with `pos` 3, two continuation bytes are skipped and E2 at 0 has length 3,
        // so 0 is returned. For 61 80 with `pos` 2, the sequence at 0 ends at 1, so the stray 80
        // counts alone and 1 is returned.
        const size_t start = pos - back;
        const auto b = static_cast<unsigned char>(s[start]);
        if ((b & 0xC0) == 0x80 && back < 4) continue;
        size_t n;
        if (Valid(s, start, n) && start + n == pos) return start;
        break;
    }
    return pos - 1;
}

size_t NextBoundary(std::string_view s, size_t pos) {
    if (pos >= s.size()) return s.size();
    Next(s, pos);
    return pos;
}

void Append(std::string& out, char32_t cp) {
    // Surrogates and values out of range are replaced, so what is appended always passes Valid.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace rt::Utf8
