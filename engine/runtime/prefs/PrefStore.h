// The preference store: text keys to ints, floats or texts, read from memory and committed to disk at once.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace rt {

namespace Prefs {
class Batch;
}

// Main thread only. Reads never touch the disk; every setter returns after its value is durable
// (it survives a killed process and a power cut), unless the disk refuses writes: then play goes on
// from memory, one error is logged, and the store tries again on a timer (Poll) and when asked
// (Flush) until the file is up to date. Several values meant to change together are set inside a
// `Prefs::Batch` (Prefs.h), which commits them as one.
//
// The file is marked as ours (application id and format version) and judged before anything is
// written to it: a file of another program, or one found damaged, is moved aside exactly as it was
// (never deleted) and the store is restored from the last good copy, which a clean start refreshes,
// with the rows of the damaged file that still read laid over it.
class PrefStore {
public:
    struct Options {
        // While the disk refuses writes, the shortest wait between two attempts to catch up.
        std::chrono::milliseconds retryInterval{2000};
        // Called after each commit has reached the disk (probes and tests stop a process there).
        std::function<void()> afterCommit;
    };

    explicit PrefStore(std::filesystem::path dbFile);
    PrefStore(std::filesystem::path dbFile, Options options);
    // A store that keeps nothing beyond the process (tests, or when no data folder exists).
    static std::unique_ptr<PrefStore> InMemory();
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    bool HasKey(std::string_view key) const;
    // A key that is absent, or was written with another kind, reads as the default.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.f) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;

    // Creates or replaces the key (with this kind, whatever kind it had).
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteAll();

    // Retries a refused save once the retry interval has passed; the game calls it every frame.
    void Poll();
    // Tries at once to bring the disk up to date (at shutdown), again and again for up to `patience`
    // (another program may hold the file for a moment). Whether everything set so far is on the
    // disk; false for a memory-only store that was written to.
    bool Flush(std::chrono::milliseconds patience = std::chrono::milliseconds(0));
    // Every key with its value, sorted by key (a copy of the store to replay a run against).
    struct Entry {
        std::string key;
        std::variant<int, float, std::string> value;
    };
    std::vector<Entry> Entries() const;

    // Whether the disk holds everything set so far (false for a memory-only store).
    bool IsPersisting() const;
    // The database file; empty for a memory-only store.
    const std::filesystem::path& File() const { return file_; }
    // The last good copy beside `dbFile`.
    static std::filesystem::path BackupFile(const std::filesystem::path& dbFile);

    // What marks the file as this store's (its application id and format version).
    static constexpr int kApplicationId = 0x514e444c;
    static constexpr int kFormatVersion = 1;

private:
    friend class Prefs::Batch;
    struct Disk;
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using Value = std::variant<int, float, std::string>;
    using Mirror = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    PrefStore();
    void Open(const Options& options);
    void Store(std::string_view key, Value value);
    const Value* Find(std::string_view key) const;
    void BeginBatch();
    void EndBatch();

    std::filesystem::path file_;
    Mirror mirror_;
    std::unique_ptr<Disk> disk_;  // null when memory-only
    bool changedInMemory_ = false;  // a memory-only store was written to
    // Inside a batch: whether it emptied the store, and the keys it set since.
    int batchDepth_ = 0;
    bool batchCleared_ = false;
    std::unordered_set<std::string> batchKeys_;
};

}  // namespace rt
