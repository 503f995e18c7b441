// The preference store over SQLite: one table mirrored in memory, each write its own WAL commit.
#include "runtime/prefs/PrefStore.h"

#include <fmt/format.h>
#include <fmt/std.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

#include "runtime/log/Log.h"

namespace rt {

namespace Prefs::detail {
void Forget(const PrefStore* store);  // Prefs.cpp: a destroyed store stops being current
}

namespace {

namespace fs = std::filesystem;

// Stored in the kind column; floats keep their own kind even when integral, and NaN is a NULL value.
enum Kind : int { kInt = 1, kFloat = 2, kText = 3 };

// A writer elsewhere (a second copy of the game) should not fail our write for a short lock,
// but a long wait would stall a frame.
constexpr int kBusyTimeoutMs = 200;

// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

enum class Outcome { Ok, Damaged, Failed };

struct Status {
    Outcome outcome = Outcome::Ok;
    std::string reason;
    int code = SQLITE_OK;
    bool Ok() const { return outcome == Outcome::Ok; }
};

Status FromCode(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    const bool damaged = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
    std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return {damaged ? Outcome::Damaged : Outcome::Failed, fmt::format("{}, code {}", why, rc), rc};
}

// A file of ours whose table has another shape cannot be read: handled like damage.
Status LayoutChecked(Status s) {
    if (s.outcome == Outcome::Failed && (s.code & 0xff) == SQLITE_ERROR) s.outcome = Outcome::Damaged;
    return s;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    return fs::path(file.string() + std::string(suffix));
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// A "file:" URI naming `file`, every byte outside the unreserved set percent-encoded.
std::string FileUri(const fs::path& file) {
    const std::string path = fs::absolute(file).string();
    std::string uri = "file:";
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain)
            uri += static_cast<char>(c);
        else
            uri += fmt::format("%{:02X}", c);
    }
    return uri;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Renames the database and its companions to a fresh time-stamped name; nothing is overwritten.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
    const std::string base = file.string() + ".corrupt-" + UtcStamp();
    fs::path target = base;
    auto taken = [&](const fs::path& t) {
        if (Exists(t)) return true;
        for (const char* s : kCompanions)
            if (Exists(WithSuffix(t, s))) return true;
        return false;
    };
    for (int n = 2; taken(target); ++n) target = fmt::format("{}-{}", base, n);

    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // Left behind, an old -wal could be replayed into the fresh database.
    for (const char* s : kCompanions) {
        const fs::path companion = WithSuffix(file, s);
        if (!Exists(companion)) continue;
        fs::rename(companion, WithSuffix(target, s), ec);
        if (ec) {
            error = fmt::format("{}: {}", companion, ec.message());
            return std::nullopt;
        }
    }
    return target;
}

}  // namespace

struct PrefStore::Disk {
    fs::path file;
    Options options;
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* clear = nullptr;
    // The disk refused a write: the mirror is ahead of the file until a catch-up succeeds.
    bool failing = false;
    std::chrono::steady_clock::time_point nextAttempt{};

    Disk(fs::path f, Options o) : file(std::move(f)), options(o) {}
    ~Disk() { Close(); }

    void Close() {
        sqlite3_finalize(put);
        sqlite3_finalize(clear);
        put = clear = nullptr;
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    Status Exec(const char* sql) {
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK ? Status{} : FromCode(db, rc);
    }

    // Runs a statement and collects the first column of its rows as text.
    Status Rows(const char* sql, std::vector<std::string>& rows) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (rc != SQLITE_OK) {
            Status s = FromCode(db, rc);
            sqlite3_finalize(st);
            return s;
        }
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            rows.emplace_back(text ? text : "");
        }
        Status s = rc == SQLITE_DONE ? Status{} : FromCode(db, rc);
        sqlite3_finalize(st);
        return s;
    }

    Status Prepare(const char* sql, sqlite3_stmt** st) {
        const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
        return rc == SQLITE_OK ? Status{} : FromCode(db, rc);
    }

    // Opens (creating folders and file), proves the file sound, and readies the statements.
    Status Open() {
        std::error_code ec;
        if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
        if (ec) return {Outcome::Failed, fmt::format("cannot create its folder: {}", ec.message())};

        const int rc = sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            Status s = FromCode(db, rc);
            s.outcome = Outcome::Failed;  // nothing has been read yet, so the file is not judged
            Close();
            return s;
        }
        sqlite3_extended_result_codes(db, 1);
        // Closing must not checkpoint into a file that may be damaged: the bytes moved aside stay as found.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);

        // Garbage and truncation surface as error codes here; damage inside a page only as rows.
        std::vector<std::string> check;
        if (Status s = Rows("PRAGMA quick_check", check); !s.Ok()) return s;
        if (check.size() != 1 || check[0] != "ok") {
            std::string first = check.empty() ? "no result" : check[0];
            std::replace(first.begin(), first.end(), '\n', ' ');
            return {Outcome::Damaged, fmt::format("integrity check: {}", first)};
        }

        std::vector<std::string> mode;
        if (Status s = Rows("PRAGMA journal_mode=WAL", mode); !s.Ok()) return s;
        if (mode.empty() || mode[0] != "wal")
            Log::Info(fmt::format("prefs: {} cannot use a write-ahead log; journal mode {}", file,
                                  mode.empty() ? "unknown" : mode[0]));
        if (Status s = Exec("PRAGMA synchronous=FULL"); !s.Ok()) return s;
        if (Status s = Exec("CREATE TABLE IF NOT EXISTS prefs("
                            "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value"
                            ") WITHOUT ROWID");
            !s.Ok())
            return s;
        if (Status s = Prepare("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", &put); !s.Ok())
            return LayoutChecked(s);
        if (Status s = Prepare("DELETE FROM prefs", &clear); !s.Ok()) return LayoutChecked(s);
        return {};
    }

    // From here on a close may checkpoint again (which also removes the -wal file).
    void Settle() { sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr); }

    // For a file that can be read but not written (a read-only folder or file): a connection that
    // never writes, closed again after the values are in the mirror.
    Status LoadReadOnly(Mirror& mirror) {
        if (!Exists(file)) return {Outcome::Failed, "no file"};
        // A reader of a WAL database needs a -shm file, which a read-only folder cannot get. Without
        // a -wal file everything is in the main file, and opening it as immutable needs neither.
        std::error_code ec;
        const bool walInUse = Exists(WithSuffix(file, "-wal")) && fs::file_size(WithSuffix(file, "-wal"), ec) > 0;
        const std::string name = walInUse ? file.string() : FileUri(file) + "?immutable=1";
        Status s;
        if (const int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            rc != SQLITE_OK)
            s = FromCode(db, rc);
        std::vector<std::string> check;
        if (s.Ok()) {
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            s = Rows("PRAGMA quick_check", check);
        }
        if (s.Ok() && (check.size() != 1 || check[0] != "ok")) s = {Outcome::Damaged, "integrity check"};
        if (s.Ok()) s = Load(mirror);
        Close();
        return s;
    }

    Status Load(Mirror& mirror) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &st, nullptr);
        if (rc != SQLITE_OK) {
            Status s = LayoutChecked(FromCode(db, rc));
            sqlite3_finalize(st);
            return s;
        }
        int unreadable = 0;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* k = static_cast<const char*>(sqlite3_column_blob(st, 0));
            std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
            const int type = sqlite3_column_type(st, 2);
            std::optional<Value> value;
            switch (sqlite3_column_int(st, 1)) {
                case kInt:
                    if (type == SQLITE_INTEGER) {
                        const sqlite3_int64 v = sqlite3_column_int64(st, 2);
                        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                            value = static_cast<int>(v);
                    }
                    break;
                case kFloat:
                    if (type == SQLITE_FLOAT || type == SQLITE_INTEGER)
                        value = static_cast<float>(sqlite3_column_double(st, 2));
                    else if (type == SQLITE_NULL)
                        value = std::numeric_limits<float>::quiet_NaN();
                    break;
                case kText:
                    if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
                        const auto* t = static_cast<const char*>(sqlite3_column_blob(st, 2));
                        value = std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, 2)));
                    }
                    break;
                default:
                    break;
            }
            if (value)
                mirror.insert_or_assign(std::move(key), std::move(*value));
            else
                ++unreadable;
        }
        Status s = rc == SQLITE_DONE ? Status{} : FromCode(db, rc);
        sqlite3_finalize(st);
        if (s.Ok() && unreadable > 0)
            Log::Error(fmt::format("prefs: {} holds {} unreadable entries; they are ignored", file, unreadable));
        return s;
    }

    Status Put(std::string_view key, const Value& value) {
        // A null pointer would bind SQL NULL, so empty texts get a real (empty) one.
        auto bindText = [&](int index, std::string_view text) {
            return sqlite3_bind_text64(put, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                                       SQLITE_UTF8);
        };
        int rc = bindText(1, key);
        if (rc == SQLITE_OK) {
            if (const int* i = std::get_if<int>(&value)) {
                sqlite3_bind_int(put, 2, kInt);
                rc = sqlite3_bind_int(put, 3, *i);
            } else if (const float* f = std::get_if<float>(&value)) {
                sqlite3_bind_int(put, 2, kFloat);
                rc = std::isnan(*f) ? sqlite3_bind_null(put, 3) : sqlite3_bind_double(put, 3, *f);
            } else {
                sqlite3_bind_int(put, 2, kText);
                rc = bindText(3, std::get<std::string>(value));
            }
        }
        if (rc == SQLITE_OK) rc = sqlite3_step(put);
        Status s = rc == SQLITE_DONE ? Status{} : FromCode(db, rc);
        sqlite3_reset(put);
        sqlite3_clear_bindings(put);  // the bound texts were borrowed
        return s;
    }

    Status Clear() {
        const int rc = sqlite3_step(clear);
        Status s = rc == SQLITE_DONE ? Status{} : FromCode(db, rc);
        sqlite3_reset(clear);
        return s;
    }

    // Whether the path no longer names the file we have open (deleted, renamed, replaced): writes
    // would then go to a file nobody will ever open again.
    bool HasMoved() {
        int moved = 0;
        sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved);
        return moved != 0;
    }

    void Fail(const std::string& reason) {
        failing = true;
        nextAttempt = std::chrono::steady_clock::now() + options.retryInterval;
        Log::Error(fmt::format("prefs: cannot save to {} ({}); playing on from memory", file, reason));
    }

    // Rewrites the whole file from the mirror in one transaction, reopening it if it vanished.
    void CatchUp(const Mirror& mirror) {
        const auto now = std::chrono::steady_clock::now();
        if (now < nextAttempt) return;
        nextAttempt = now + options.retryInterval;

        if (db && HasMoved()) {
            // The old file may be gone or someone else's now: close without touching names on disk.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            Close();
        }
        if (!db) {
            if (!Open().Ok()) {
                Close();
                return;
            }
            Settle();
        }
        auto ok = [&]() {
            if (!Exec("BEGIN IMMEDIATE").Ok()) return false;
            if (!Clear().Ok()) return false;
            for (const auto& [key, value] : mirror)
                if (!Put(key, value).Ok()) return false;
            return Exec("COMMIT").Ok();
        }();
        if (!ok) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);  // may have ended already
            return;
        }
        failing = false;
        Log::Info(fmt::format("prefs: saving to {} again", file));
    }

    void Write(std::string_view key, const Value* value, const Mirror& mirror) {
        if (failing) {
            CatchUp(mirror);
            return;
        }
        if (HasMoved()) {
            Fail("the file was moved or deleted");
            return;
        }
        Status s = value ? Put(key, *value) : Clear();
        if (!s.Ok()) Fail(s.reason);
    }
};

PrefStore::PrefStore() = default;

PrefStore::PrefStore(fs::path dbFile) : PrefStore(std::move(dbFile), Options{}) {}

PrefStore::PrefStore(fs::path dbFile, Options options) : file_(std::move(dbFile)) {
    if (file_.empty()) {
        Log::Error("prefs: no data folder is known; progress will not be saved");
        return;
    }
    disk_ = std::make_unique<Disk>(file_, options);
    auto open = [&]() {
        Status s = disk_->Open();
        if (s.Ok()) s = disk_->Load(mirror_);
        return s;
    };
    Status s = open();
    if (s.outcome == Outcome::Damaged) {
        disk_->Close();
        mirror_.clear();
        std::string error;
        if (auto aside = MoveAside(file_, error)) {
            Log::Error(
                fmt::format("prefs: {} is damaged ({}); moved it to {} and starting afresh", file_, s.reason, *aside));
            s = open();
        } else {
            s = {Outcome::Failed, fmt::format("it is damaged ({}) and cannot be moved aside: {}", s.reason, error)};
        }
    }
    if (!s.Ok()) {
        disk_->Close();
        mirror_.clear();
        if (disk_->LoadReadOnly(mirror_).Ok()) {
            // Everything the file holds is in the mirror, so catching up later loses nothing.
            disk_->failing = true;
            disk_->nextAttempt = std::chrono::steady_clock::now() + options.retryInterval;
            Log::Error(
                fmt::format("prefs: {} can be read but not written ({}); playing on from memory", file_, s.reason));
            return;
        }
        // Nothing was read, so writing the file later could erase what it holds: stay in memory.
        Log::Error(fmt::format("prefs: cannot open {} ({}); progress will not be saved this session", file_, s.reason));
        mirror_.clear();
        disk_.reset();
        return;
    }
    disk_->Settle();
}

std::unique_ptr<PrefStore> PrefStore::InMemory() { return std::unique_ptr<PrefStore>(new PrefStore()); }

PrefStore::~PrefStore() { Prefs::detail::Forget(this); }

const PrefStore::Value* PrefStore::Find(std::string_view key) const {
    auto it = mirror_.find(key);
    return it == mirror_.end() ? nullptr : &it->second;
}

bool PrefStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

int PrefStore::GetInt(std::string_view key, int def) const {
    const Value* v = Find(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : def;
}

float PrefStore::GetFloat(std::string_view key, float def) const {
    const Value* v = Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : def;
}

std::string PrefStore::GetString(std::string_view key, std::string_view def) const {
    const Value* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(def);
}

void PrefStore::Store(std::string_view key, Value value) {
    auto it = mirror_.find(key);
    if (it == mirror_.end())
        it = mirror_.emplace(std::string(key), std::move(value)).first;
    else
        it->second = std::move(value);
    if (disk_) disk_->Write(it->first, &it->second, mirror_);
}

void PrefStore::SetInt(std::string_view key, int value) { Store(key, value); }
void PrefStore::SetFloat(std::string_view key, float value) { Store(key, value); }
void PrefStore::SetString(std::string_view key, std::string_view value) { Store(key, std::string(value)); }

void PrefStore::DeleteAll() {
    mirror_.clear();
    if (disk_) disk_->Write({}, nullptr, mirror_);
}

std::vector<PrefStore::Entry> PrefStore::Entries() const {
    std::vector<Entry> out;
    out.reserve(mirror_.size());
    for (const auto& [key, value] : mirror_) out.push_back({key, value});
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return out;
}

bool PrefStore::IsPersisting() const { return disk_ && !disk_->failing; }

}  // namespace rt
