// The table of every text the game shows: texts by key, one column per language, English first
// and the fallback for a text another language lacks. Read from content/texts.json on first use:
//
//   {"languages": {"en": "English", ...},
//    "texts": {"pause.title": {"en": "Paused", ...}, ...}}
//
// A key the table lacks reads as the key itself (logged once), so a missing text shows where it
// belongs instead of nothing.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

class StringTable {
public:
    static const std::string& Get(std::string_view key);
    static bool Has(std::string_view key);
    // Get with "{0}", "{1}", ... replaced by the arguments in order.
    static std::string Format(std::string_view key, const std::vector<std::string>& args);

    // Language codes with their own names, in the file's order.
    static const std::vector<std::pair<std::string, std::string>>& Languages();
    static const std::string& language();
    // An unknown code keeps English.
    static void SetLanguage(std::string_view code);
    // Grows whenever the texts change (another language, another file), so shown texts can follow.
    static int revision();

    // Reads the table from `file` instead (tests, another content folder). False, with the table
    // empty and the reason logged, when the file cannot be read or is malformed.
    static bool Load(const std::string& contentDir, const std::string& relativePath);
};

}  // namespace rt
