// Settings from a JSON object of text values, read once on first use.
#include "runtime/platform/Settings.h"

#include "runtime/data/ContentPath.h"
#include "runtime/log/Log.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

namespace rt {
namespace {

// Far above any settings file; a stray huge file is not read whole.
constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

// The mutex guards the values. An empty optional means nothing was read yet, which differs from an
// empty map: that one means the file gave no settings.
struct State {
    std::mutex mutex;
    std::optional<std::map<std::string, std::string, std::less<>>> values;  // empty until loaded
};

// Created on first call and kept for the whole process, not per engine run.
State& Shared() {
    static State state;
    return state;
}

// Each failure is logged and returns an empty map, so callers fall back to their defaults.
std::map<std::string, std::string, std::less<>> ReadFile(const std::filesystem::path& file) {
    std::map<std::string, std::string, std::less<>> values;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        Log::Info("Settings: no file " + file.string() + "; defaults apply");
        return values;
    }
    const auto size = std::filesystem::file_size(file, ec);
    // The size is checked before any content is read into memory.
    if (ec || size > kMaxFileBytes) {
        Log::Error("Settings: cannot read " + file.string() + (ec ? ": " + ec.message() : ": too large") +
                   "; defaults apply");
        return values;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Parsing reports failure through is_discarded() instead of throwing, and accepts comments in
    // the file.
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("Settings: " + file.string() + " is not a JSON object; defaults apply");
        return values;
    }
    for (const auto& [key, value] : doc.items()) {
        // A number or a nested object is skipped by itself; the other entries still count.
        if (value.is_string()) values.emplace(key, value.get<std::string>());
        else Log::Error("Settings: " + file.string() + ": \"" + key + "\" is not a text; its default applies");
    }
    return values;
}

}  // namespace

// "server-url" gives QUENDRAL_SETTING_SERVER_URL, and so does "server.url", so keys should differ
// in more than punctuation.
std::string Settings::EnvName(std::string_view key) {
    std::string name = "QUENDRAL_SETTING_";
    for (char c : key) {
        if (c >= 'a' && c <= 'z') name += static_cast<char>(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) name += c;
        else name += '_';
    }
    return name;
}

std::filesystem::path Settings::DefaultFile() {
    return std::filesystem::path(ContentPath::DefaultDir()) / "settings.json";
}

void Settings::Load(const std::filesystem::path& file) {
    // Read before locking, so file access does not hold up other threads' Get calls.
    auto values = ReadFile(file);
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    state.values = std::move(values);
}

std::string Settings::Get(std::string_view key, std::string_view def) {
    // Asked on each call, ahead of the file; a variable set to nothing counts as unset.
    if (const char* env = std::getenv(EnvName(key).c_str()); env && *env) return env;
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    // Runs under the lock, so the default file is read once even when threads arrive together.
    if (!state.values) state.values = ReadFile(DefaultFile());
    const auto it = state.values->find(key);
    // Returns a copy, which stays valid when Load replaces the map.
    return it != state.values->end() ? it->second : std::string(def);
}

}  // namespace rt
