// Cleaning of names.
#include "character/CharacterName.h"

#include "runtime/ui/Utf8.h"

namespace CharacterName {

// Walks the text one code point at a time and copies the original bytes of those that pass, so
// accepted characters are never re-encoded.
std::string Clean(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        size_t length = 0;
        const bool wellFormed = rt::Utf8::Valid(text, pos, length);
        // Kept because Next moves pos on; a two-byte character at 4 is copied from 4 up to 6.
        const size_t start = pos;
        const char32_t cp = rt::Utf8::Next(text, pos);
        const bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0);
        if (wellFormed && !control) out.append(text.substr(start, pos - start));
    }
    return out;
}

}  // namespace CharacterName
