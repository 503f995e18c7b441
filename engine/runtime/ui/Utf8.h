// UTF-8 helpers for text that may come from anywhere (typing, scene data, the preference store):
// decoding never reads past the end and turns malformed bytes into U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt::Utf8 {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at `pos` and moves `pos` past it. A malformed or truncated sequence
// (overlong forms, surrogates, values above U+10FFFF) yields U+FFFD and consumes one byte.
char32_t Next(std::string_view text, size_t& pos);
// Whether the sequence at `pos` is well formed; its length in `length`.
bool Valid(std::string_view text, size_t pos, size_t& length);
size_t CodePointCount(std::string_view text);
// Byte offset of the start of the code point before `pos` (0 at the start).
size_t PreviousBoundary(std::string_view text, size_t pos);
// Byte offset just after the code point at `pos`.
size_t NextBoundary(std::string_view text, size_t pos);
void Append(std::string& out, char32_t cp);

}  // namespace rt::Utf8
