// The character's name is plain text: what the player typed, shown as typed. What reaches the store
// or a label keeps every well-formed code point but control characters.
#pragma once

#include <string>
#include <string_view>

namespace CharacterName {

// `text` without malformed UTF-8 and without control characters (C0, DEL, C1).
std::string Clean(std::string_view text);

}  // namespace CharacterName
