// The current preference store and the default location of its file.
#include "runtime/prefs/Prefs.h"

#include <cstdlib>
#include <memory>

namespace rt::Prefs {
namespace {

// Routes the free preference functions to one process-wide store, held as a non-owning pointer,
// with a memory-only store standing in while none is installed. Each call looks the store up anew,
// so an Install takes effect from the next call on.
PrefStore* g_installed = nullptr;
std::uint64_t g_generation = 0;

// An empty variable counts as unset, so DefaultPath moves on to its next candidate.
const char* Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

}  // namespace

namespace detail {
// Forgetting a store that isn't installed leaves both the pointer and the generation alone.
void Forget(const PrefStore* store) {
    if (g_installed == store) {
        g_installed = nullptr;
        ++g_generation;
    }
}
void Cleared() { ++g_generation; }
}  // namespace detail

void Install(PrefStore* store) {
    g_installed = store;
    ++g_generation;
}

std::uint64_t Generation() { return g_generation; }

Batch::Batch() : Batch(Current()) {}
// The reference is bound once, so the destructor ends the batch on this same store even if Install
// switches stores meanwhile; the store must outlive the batch.
Batch::Batch(PrefStore& store) : store_(store) { store_.BeginBatch(); }
Batch::~Batch() { store_.EndBatch(); }

PrefStore& Current() {
    if (g_installed) return *g_installed;
    // Built once and kept, so its values reappear whenever the installed store is removed.
    static std::unique_ptr<PrefStore> fallback = PrefStore::InMemory();
    return *fallback;
}

bool HasKey(std::string_view key) { return Current().HasKey(key); }
int GetInt(std::string_view key, int def) { return Current().GetInt(key, def); }
float GetFloat(std::string_view key, float def) { return Current().GetFloat(key, def); }
std::string GetString(std::string_view key, std::string_view def) { return Current().GetString(key, def); }
void SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
void SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
void SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
void DeleteAll() { Current().DeleteAll(); }

std::filesystem::path DefaultPath(const std::optional<std::filesystem::path>& dataDir) {
    constexpr const char* kFile = "prefs.db";
    if (dataDir && !dataDir->empty()) return *dataDir / kFile;
    if (const char* dir = Env("QUENDRAL_DATA_DIR")) return std::filesystem::path(dir) / kFile;
    // Relative XDG paths are invalid by the XDG rules and would depend on the working folder.
    if (const char* xdg = Env("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "quendral" / kFile;
    // With XDG_DATA_HOME=data (relative, so skipped) and HOME=/home/u, this gives
    // /home/u/.local/share/quendral/prefs.db.
    if (const char* home = Env("HOME")) return std::filesystem::path(home) / ".local/share/quendral" / kFile;
    return {};
}

}  // namespace rt::Prefs
