// The preference store: text keys to ints, floats or texts, read from memory and committed to disk at once.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace rt {

// Main thread only. Reads never touch the disk; every setter returns after its value is durable
// (it survives a killed process and a power cut), unless the disk refuses writes: then play goes on
// from memory, one error is logged, and later writes try to bring the file up to date again.
// A file found damaged at start is moved aside (never deleted) and the store starts empty.
class PrefStore {
public:
    struct Options {
        // While the disk refuses writes, the shortest wait between two attempts to catch up
        // (attempts are made by writes, never by reads).
        std::chrono::milliseconds retryInterval{2000};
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

private:
    struct Disk;
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using Value = std::variant<int, float, std::string>;
    using Mirror = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    PrefStore();
    void Store(std::string_view key, Value value);
    const Value* Find(std::string_view key) const;

    std::filesystem::path file_;
    Mirror mirror_;
    std::unique_ptr<Disk> disk_;  // null when memory-only
};

}  // namespace rt
