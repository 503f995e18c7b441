// The content folder, content names and file reading.
#include "runtime/data/ContentPath.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace rt::ContentPath {
namespace {
// Far above any authored scene; keeps a stray huge file from being read whole into memory.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
constexpr size_t kMaxNameLength = 200;

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ' ' || c == '(' || c == ')';
}
}  // namespace

std::string DefaultDir() {
    if (const char* env = std::getenv("QUENDRAL_CONTENT"); env && *env) return Normalize(env);
#ifdef QUENDRAL_CONTENT_DIR
    return Normalize(QUENDRAL_CONTENT_DIR);
#else
    return "content";
#endif
}

std::string Normalize(std::string_view dir) {
    std::string out = std::filesystem::path(dir).lexically_normal().string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out.empty() ? std::string(".") : out;
}

bool IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    size_t start = 0;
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
    text.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) {
        error = shown + ": read failed";
        return false;
    }
    return true;
}

}  // namespace rt::ContentPath
