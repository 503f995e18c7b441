// The content folder, content names and file reading.
#include "runtime/data/ContentPath.h"

#include <sys/auxv.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace rt::ContentPath {
namespace {
// Far above any authored scene; keeps a stray huge file from being read whole into memory.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
// Counts the whole name with its slashes, not one part of it.
constexpr size_t kMaxNameLength = 200;

// Plain ASCII ranges keep the answer independent of the locale, and bytes of multi-byte characters
// fail. '/' is missing on purpose: IsSafeName splits on it before asking.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ' ' || c == '(' || c == ')';
}
}  // namespace

// The environment's folder is returned without looking for scenes/index.json, so a wrong setting
// shows up in later errors instead of falling back to another place.
std::string Find(const Search& search) {
    if (!search.environment.empty()) return Normalize(search.environment);
    std::vector<std::string> places;
    if (!search.programDir.empty()) {
        places.push_back((std::filesystem::path(search.programDir) / "content").string());
        if (!search.installedRelative.empty())
            places.push_back((std::filesystem::path(search.programDir) / search.installedRelative).string());
    }
    if (!search.sourceTree.empty()) places.push_back(search.sourceTree);
    for (const std::string& place : places) {
        // With an error code, a place that cannot be examined counts as not found instead of
        // throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(std::filesystem::path(place) / "scenes" / "index.json", ec))
            return Normalize(place);
    }
    // With just a program folder of "/opt/game" and no index there, this names
    // "/opt/game/content".
    return places.empty() ? std::string("content") : Normalize(places.back());
}

// When both ways fail the result is empty, and Find then leaves out the places beside the program.
std::string ProgramDir() {
    // /proc names the program even when it was started through a link; without /proc (a bare
    // chroot) the path it was started by is the next best thing.
    std::error_code ec;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || program.empty()) {
        const char* started = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
        // realpath needs room for PATH_MAX bytes when it writes to a caller's buffer.
        char resolved[PATH_MAX];
        if (!started || !::realpath(started, resolved)) return {};
        program = resolved;
    }
    return program.parent_path().string();
}

// The environment is read on every call, while the program's folder is looked up on the first one
// and kept.
std::string DefaultDir() {
    Search search;
    if (const char* env = std::getenv("QUENDRAL_CONTENT")) search.environment = env;
    // Where the program is does not change while it runs.
    static const std::string programDir = ProgramDir();
    search.programDir = programDir;
#ifdef QUENDRAL_INSTALLED_CONTENT
    search.installedRelative = QUENDRAL_INSTALLED_CONTENT;
#endif
#ifdef QUENDRAL_CONTENT_DIR
    search.sourceTree = QUENDRAL_CONTENT_DIR;
#endif
    return Find(search);
}

// Works on the text alone and follows no links: "a/./b/../c/" becomes "a/c". The root "/" keeps
// its slash because the loop stops at one character, and an empty path becomes ".".
std::string Normalize(std::string_view dir) {
    std::string out = std::filesystem::path(dir).lexically_normal().string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out.empty() ? std::string(".") : out;
}

bool IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    size_t start = 0;
    // start may equal the size: after "a/" the last part is then empty and the name is refused. A
    // leading '/' gives an empty first part in the same way, so absolute paths fail too.
    while (start <= name.size()) {
        const size_t slash = name.find('/', start);
        const std::string_view part =
            name.substr(start, slash == std::string_view::npos ? name.size() - start : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part)
            if (!IsNameChar(c)) return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

// "/srv/game/content/" and "scenes/A.json" give "content/scenes/A.json", which keeps the full path
// out of messages. A folder without a name of its own, such as "." or "/", is shown as "content".
std::string Display(std::string_view contentDir, std::string_view relativePath) {
    std::string folder = std::filesystem::path(Normalize(contentDir)).filename().string();
    if (folder.empty() || folder == ".") folder = "content";
    return folder + "/" + std::string(relativePath);
}

bool ReadText(std::string_view contentDir, std::string_view relativePath, std::string& text, std::string& error) {
    const std::filesystem::path path = std::filesystem::path(contentDir) / std::filesystem::path(relativePath);
    const std::string shown = Display(contentDir, relativePath);
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = shown + ": no such file";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = shown + ": not a file";
        return false;
    }
    // The size is checked before the file is opened, so one that is too large is not read at all;
    // exactly 64 MiB still passes.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes) {
        error = shown + (ec ? ": cannot read its size" : ": larger than 64 MiB");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = shown + ": cannot open (" + std::strerror(errno) + ")";
        return false;
    }
    text.assign(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // Cuts off the zero bytes left over when the file got shorter after its size was taken.
    text.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) {
        error = shown + ": read failed";
        return false;
    }
    return true;
}

}  // namespace rt::ContentPath
