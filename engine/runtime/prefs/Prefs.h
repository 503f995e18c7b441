// The process-wide preference store the game reads and writes, and where its file lives by default.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/prefs/PrefStore.h"

namespace rt::Prefs {

// Makes `store` the current one; the caller keeps it alive (destroying it uninstalls it).
// nullptr goes back to the memory-only fallback.
void Install(PrefStore* store);
// The installed store, else a memory-only one made on first use, so code under test never
// touches the disk unless a test installs a store on purpose.
PrefStore& Current();

bool HasKey(std::string_view key);
int GetInt(std::string_view key, int def = 0);
float GetFloat(std::string_view key, float def = 0.f);
std::string GetString(std::string_view key, std::string_view def = "");
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
void DeleteAll();

// Changes whenever another store is installed or a store is emptied by DeleteAll: what a caller
// derived from stored values must be derived again.
std::uint64_t Generation();

// Several values committed as one transaction: from the batch's start to its end nothing it sets
// reaches the disk, then all of it does together, so a crash keeps every value or none. Reads see
// each new value at once. Batches nest (an inner one joins the outer one, which commits), so an
// operation that batches its own writes can be called from inside a larger batch. Use one wherever
// one action changes several keys:
//
//     {
//         rt::Prefs::Batch batch;  // on the current store
//         bank.SetWalletMoney(wallet - price);
//         rt::Prefs::SetInt(ownedKey, 1);
//     }  // committed here
class Batch {
public:
    Batch();
    explicit Batch(PrefStore& store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    PrefStore& store_;
};

// The store's file: `dataDir`/prefs.db when a folder is given (the --data-dir flag), else
// $QUENDRAL_DATA_DIR/prefs.db, else $XDG_DATA_HOME/quendral/prefs.db (an absolute XDG_DATA_HOME
// only), else $HOME/.local/share/quendral/prefs.db. Empty when none of them is known.
std::filesystem::path DefaultPath(const std::optional<std::filesystem::path>& dataDir = std::nullopt);

}  // namespace rt::Prefs
