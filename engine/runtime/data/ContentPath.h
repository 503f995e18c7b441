// Where content files live and how they are named: the content folder, safe scene and template
// names, the short file names that error texts show, and reading a file's text.
#pragma once

#include <string>
#include <string_view>

namespace rt::ContentPath {

// The QUENDRAL_CONTENT environment variable when set, otherwise the folder the build names.
std::string DefaultDir();

// `dir` without a trailing separator or redundant parts.
std::string Normalize(std::string_view dir);

// A name of letters, digits, spaces and `_ - . ( )`, optionally in sub-folders split by '/',
// with no empty, "." or ".." part: it can never leave its folder.
bool IsSafeName(std::string_view name);

// "content/scenes/Level_1.json": the content folder's own name and the file's path inside it.
std::string Display(std::string_view contentDir, std::string_view relativePath);

// The whole file, or false with `error` saying why (missing, unreadable, too large).
bool ReadText(std::string_view contentDir, std::string_view relativePath, std::string& text, std::string& error);

}  // namespace rt::ContentPath
