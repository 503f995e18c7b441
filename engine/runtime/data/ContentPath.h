// Where content files live and how they are named: the content folder, safe scene and template
// names, the short file names that error texts show, and reading a file's text.
#pragma once

#include <string>
#include <string_view>

namespace rt::ContentPath {

// Where the content is looked for, in this order: the QUENDRAL_CONTENT environment variable when
// set (taken as it is); a `content` folder beside the program; the installed place relative to the
// program (`<program's folder>/../share/games/quendral` by default); the source tree the build was
// made from (a build run from its build folder). A folder counts when it holds scenes/index.json;
// when none does, the last place is named, so that errors say where the content was expected.
struct Search {
    std::string environment;       // QUENDRAL_CONTENT, empty when unset
    std::string programDir;        // the folder of the running program, empty when unknown
    std::string installedRelative;  // the installed content's path from the program's folder
    std::string sourceTree;        // the source tree's content folder, empty when not built in
};
std::string Find(const Search& search);

// Find() for this process: its environment, its program's folder and what the build names.
std::string DefaultDir();

// The folder of the running program, or empty when the system cannot say.
std::string ProgramDir();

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
