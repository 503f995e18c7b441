// The game's few settings (service identifiers, server addresses): content/settings.json, each
// overridable by an environment variable.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rt {

class Settings {
public:
    // $QUENDRAL_SETTING_<KEY> (the key upper-cased, other characters than letters and digits as '_')
    // when set and not empty; else the file's text value for `key`; else `def`.
    static std::string Get(std::string_view key, std::string_view def = "");

    // Reads settings from `file` from now on (tests, another content folder). A missing file gives no
    // settings; a malformed one is logged once and gives none.
    static void Load(const std::filesystem::path& file);
    // settings.json in the content folder (ContentPath::DefaultDir).
    static std::filesystem::path DefaultFile();
    static std::string EnvName(std::string_view key);
};

}  // namespace rt
