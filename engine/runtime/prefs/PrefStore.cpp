// The preference store over SQLite: one table mirrored in memory, each change one WAL transaction.
#include "runtime/prefs/PrefStore.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <fmt/std.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/log/Log.h"

namespace rt {

namespace Prefs::detail {
void Forget(const PrefStore* store);  // Prefs.cpp: a destroyed store stops being current
void Cleared();                       // Prefs.cpp: a store was emptied
}  // namespace Prefs::detail

namespace {

namespace fs = std::filesystem;

// Stored in the kind column; floats keep their own kind even when integral, and NaN is a NULL value.
enum Kind : int { kInt = 1, kFloat = 2, kText = 3 };

// A writer elsewhere (a second copy of the game) should not fail our write for a short lock,
// but a long wait would stall a frame.
constexpr int kBusyTimeoutMs = 200;

// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Damaged: ours but unreadable; Foreign: not this store's file; Failed: cannot be used just now.
enum class Outcome { Ok, Damaged, Foreign, Failed };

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
std::optional<fs::path> MoveAside(const fs::path& file, std::string_view label, std::string& error) {
    const std::string base = fmt::format("{}.{}-{}", file.string(), label, UtcStamp());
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

// What the file's first bytes say, read without SQLite, which may write to a file as it opens it.
struct Header {
    std::uintmax_t size = 0;  // 0 also when there is no file
    bool readable = true;
    bool sqlite = false;
    std::uint32_t applicationId = 0;
};

Header ReadHeader(const fs::path& file) {
    Header h;
    std::error_code ec;
    if (!Exists(file)) return h;
    // A folder or a device in the file's place is not ours to judge, nor to move.
    if (!fs::is_regular_file(file, ec)) {
        h.size = 1;
        h.readable = false;
        return h;
    }
    h.size = fs::file_size(file, ec);
    std::array<unsigned char, 100> b{};
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        h.readable = false;
        return h;
    }
    if (!in.read(reinterpret_cast<char*>(b.data()), b.size())) return h;
    static constexpr char kMagic[] = "SQLite format 3";  // with its NUL, the first 16 bytes
    h.sqlite = std::equal(kMagic, kMagic + 16, b.begin());
    h.applicationId = (std::uint32_t{b[68]} << 24) | (std::uint32_t{b[69]} << 16) | (std::uint32_t{b[70]} << 8) | b[71];
    return h;
}

bool SyncFile(const fs::path& p) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

struct PrefStore::Disk {
    fs::path file;
    Options options;
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* clear = nullptr;
    // Whether the last Open made a new file (there was none, or an empty one).
    bool fresh = false;
    // The disk refused a write, or the file could only be read: writes go through a catch-up.
    bool failing = false;
    // The mirror holds changes the file lacks.
    bool behind = false;
    std::chrono::steady_clock::time_point nextAttempt{};

    Disk(fs::path f, Options o) : file(std::move(f)), options(std::move(o)) {}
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

    Status Number(const char* sql, long long& out) {
        std::vector<std::string> rows;
        Status s = Rows(sql, rows);
        if (s.Ok()) out = rows.empty() ? 0 : std::atoll(rows[0].c_str());
        return s;
    }

    Status Prepare(const char* sql, sqlite3_stmt** st) {
        const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
        return rc == SQLITE_OK ? Status{} : FromCode(db, rc);
    }

    Status QuickCheck() {
        // Garbage and truncation surface as error codes here; damage inside a page only as rows.
        std::vector<std::string> check;
        if (Status s = Rows("PRAGMA quick_check", check); !s.Ok()) return s;
        if (check.size() != 1 || check[0] != "ok") {
            std::string first = check.empty() ? "no result" : check[0];
            std::replace(first.begin(), first.end(), '\n', ' ');
            return {Outcome::Damaged, fmt::format("integrity check: {}", first)};
        }
        return {};
    }

    // An unmarked file is ours when it holds our one table, or nothing yet (a start killed before
    // its first commit, or a store written before files were marked).
    Status UnmarkedIsOurs(bool& hasTable) {
        std::vector<std::string> objects;
        if (Status s = Rows("SELECT type || ' ' || name FROM sqlite_schema", objects); !s.Ok()) return s;
        hasTable = !objects.empty();
        if (objects.empty()) return {};
        std::vector<std::string> columns;
        if (objects.size() == 1 && objects[0] == "table prefs") {
            if (Status s = Rows("SELECT name FROM pragma_table_info('prefs')", columns); !s.Ok()) return s;
            if (columns == std::vector<std::string>{"key", "kind", "value"}) return {};
        }
        return {Outcome::Foreign, fmt::format("it holds {} other tables or indexes", objects.size())};
    }

    Status MarkAndPrepare(bool mark) {
        if (Status s = Exec("PRAGMA synchronous=FULL"); !s.Ok()) return s;
        if (mark) {
            const std::string stamp = fmt::format("PRAGMA application_id={}; PRAGMA user_version={}",
                                                  kApplicationId, kFormatVersion);
            if (Status s = Exec(stamp.c_str()); !s.Ok()) return s;
        }
        std::vector<std::string> mode;
        if (Status s = Rows("PRAGMA journal_mode=WAL", mode); !s.Ok()) return s;
        if (mode.empty() || mode[0] != "wal")
            Log::Info(fmt::format("prefs: {} cannot use a write-ahead log; journal mode {}", file,
                                  mode.empty() ? "unknown" : mode[0]));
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

    // Opens the file (creating folders and file), judges it and loads its values into `mirror`;
    // nothing is written to a file before it is known to be ours and sound, so a file that is not
    // stays exactly as it was found.
    Status Open(Mirror& mirror) {
        fresh = false;
        std::error_code ec;
        if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
        if (ec) return {Outcome::Failed, fmt::format("cannot create its folder: {}", ec.message())};

        const Header header = ReadHeader(file);
        if (!header.readable) return {Outcome::Failed, "it cannot be read"};
        if (header.size > 0 && !header.sqlite) return {Outcome::Damaged, "not a database file"};
        if (header.size > 0 && header.applicationId != 0 && header.applicationId != kApplicationId)
            return {Outcome::Foreign, fmt::format("application id {:#x}", header.applicationId)};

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

        if (header.size == 0) {
            fresh = true;
            return MarkAndPrepare(true);
        }
        // The raw header may be older than the first page in the -wal: ask SQLite as well.
        long long id = 0, version = 0;
        if (Status s = Number("PRAGMA application_id", id); !s.Ok()) return s;
        if (Status s = Number("PRAGMA user_version", version); !s.Ok()) return s;
        bool hasTable = true;
        if (id == 0) {
            if (Status s = UnmarkedIsOurs(hasTable); !s.Ok()) return s;
        } else if (id != kApplicationId) {
            return {Outcome::Foreign, fmt::format("application id {:#x}", id)};
        } else if (version > kFormatVersion) {
            return {Outcome::Failed, fmt::format("it was written by a newer version of the game (format {})", version)};
        } else {
            // Marked but without its table: a first start killed before its first commit.
            long long tables = 0;
            if (Status s = Number("SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'", tables); !s.Ok()) return s;
            hasTable = tables > 0;
        }
        if (Status s = QuickCheck(); !s.Ok()) return s;
        if (hasTable)
            if (Status s = Load(mirror); !s.Ok()) return s;
        return MarkAndPrepare(id == 0 || version < kFormatVersion);
    }

    // From here on a close may checkpoint again (which also removes the -wal file).
    void Settle() { sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr); }

    // For a file that can be read but not written (a read-only folder or file, the last good copy):
    // a connection that never writes, closed again after the values are in the mirror.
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
        long long id = 0;
        if (s.Ok()) {
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            s = Number("PRAGMA application_id", id);
        }
        if (s.Ok() && id != 0 && id != kApplicationId) s = {Outcome::Foreign, "not this game's store"};
        if (s.Ok()) s = QuickCheck();
        if (s.Ok()) s = Load(mirror);
        Close();
        return s;
    }

    // The value of the current row of a `SELECT key, kind, value`, or nullopt when it does not
    // read as the kind it claims.
    static std::optional<Value> Decode(sqlite3_stmt* st) {
        const int type = sqlite3_column_type(st, 2);
        switch (sqlite3_column_int(st, 1)) {
            case kInt:
                if (type == SQLITE_INTEGER) {
                    const sqlite3_int64 v = sqlite3_column_int64(st, 2);
                    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                        return static_cast<int>(v);
                }
                break;
            case kFloat:
                if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) return static_cast<float>(sqlite3_column_double(st, 2));
                if (type == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
                break;
            case kText:
                if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
                    const auto* t = static_cast<const char*>(sqlite3_column_blob(st, 2));
                    return std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, 2)));
                }
                break;
            default:
                break;
        }
        return std::nullopt;
    }

    static std::string KeyOf(sqlite3_stmt* st) {
        const auto* k = static_cast<const char*>(sqlite3_column_blob(st, 0));
        return std::string(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    }

    // Reads rows into `mirror` (keys already there are kept when `keep`) until the end or the first
    // error; `read` counts the rows taken, `unreadable` those that do not read as their kind.
    Status Scan(const char* sql, Mirror& mirror, bool keep, int& read, int& unreadable) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (rc != SQLITE_OK) {
            Status s = LayoutChecked(FromCode(db, rc));
            sqlite3_finalize(st);
            return s;
        }
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::string key = KeyOf(st);
            std::optional<Value> value = Decode(st);
            if (!value) {
                ++unreadable;
            } else if (!keep || !mirror.contains(key)) {
                mirror.insert_or_assign(std::move(key), std::move(*value));
                ++read;
            }
        }
        Status s = rc == SQLITE_DONE ? Status{} : FromCode(db, rc);
        sqlite3_finalize(st);
        return s;
    }

    Status Load(Mirror& mirror) {
        int read = 0, unreadable = 0;
        Status s = Scan("SELECT key, kind, value FROM prefs", mirror, false, read, unreadable);
        if (s.Ok() && unreadable > 0)
            Log::Error(fmt::format("prefs: {} holds {} unreadable entries; they are ignored", file, unreadable));
        return s;
    }

    // The rows of a damaged file that still read: from each end of the table up to the damage.
    int Salvage(Mirror& out) {
        if (!db) return 0;
        int read = 0, unreadable = 0;
        Scan("SELECT key, kind, value FROM prefs", out, true, read, unreadable);
        Scan("SELECT key, kind, value FROM prefs ORDER BY key DESC", out, true, read, unreadable);
        return read;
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

    // One transaction around `body`; rolled back if any part of it fails.
    template <class Body>
    Status Transaction(Body&& body) {
        Status s = Exec("BEGIN IMMEDIATE");
        if (s.Ok()) s = body();
        if (s.Ok()) s = Exec("COMMIT");
        if (!s.Ok()) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);  // may have ended already
        if (s.Ok() && options.afterCommit) options.afterCommit();
        return s;
    }

    Status Rewrite(const Mirror& mirror) {
        return Transaction([&] {
            Status s = Clear();
            for (auto it = mirror.begin(); s.Ok() && it != mirror.end(); ++it) s = Put(it->first, it->second);
            return s;
        });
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
        behind = true;
        nextAttempt = std::chrono::steady_clock::now() + options.retryInterval;
        Log::Error(fmt::format("prefs: cannot save to {} ({}); playing on from memory", file, reason));
    }

    // Rewrites the whole file from the mirror in one transaction, reopening it if it vanished;
    // unless `now`, only once the retry interval has passed since the last attempt ended (an
    // attempt on a locked file waits out the busy timeout).
    void CatchUp(const Mirror& mirror, bool now) {
        if (!now && std::chrono::steady_clock::now() < nextAttempt) return;
        if (!TryCatchUp(mirror)) nextAttempt = std::chrono::steady_clock::now() + options.retryInterval;
    }

    bool TryCatchUp(const Mirror& mirror) {
        if (db && HasMoved()) {
            // The old file may be gone or someone else's now: close without touching names on disk.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            Close();
        }
        if (!db) {
            // What the file holds now is replaced by the mirror, which is newer; a file that is not
            // ours or not sound is left alone.
            Mirror onDisk;
            if (!Open(onDisk).Ok()) {
                Close();
                return false;
            }
            Settle();
        }
        if (!Rewrite(mirror).Ok()) return false;
        failing = false;
        behind = false;
        Log::Info(fmt::format("prefs: saving to {} again", file));
        return true;
    }

    // Commits the keys (after emptying the table when `cleared`) as one transaction.
    void Commit(bool cleared, const std::vector<std::string_view>& keys, const Mirror& mirror) {
        if (failing) {
            behind = true;
            CatchUp(mirror, false);
            return;
        }
        if (HasMoved()) {
            Fail("the file was moved or deleted");
            return;
        }
        Status s = Transaction([&] {
            Status t = cleared ? Clear() : Status{};
            for (size_t i = 0; t.Ok() && i < keys.size(); ++i)
                if (auto it = mirror.find(keys[i]); it != mirror.end()) t = Put(it->first, it->second);
            return t;
        });
        if (!s.Ok()) Fail(s.reason);
    }

    // Refreshes the last good copy from the open file: written beside it, made durable, then renamed
    // over the old copy, so a copy on disk is always whole.
    void KeepGoodCopy() {
        const fs::path copy = BackupFile(file);
        const fs::path next = WithSuffix(copy, "-new");
        std::error_code ec;
        fs::remove(next, ec);
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &st, nullptr);
        const std::string target = next.string();
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(st, 1, target.c_str(), -1, SQLITE_TRANSIENT);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        std::string why = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db);
        sqlite3_finalize(st);
        if (why.empty() && !SyncFile(next)) why = "cannot make it durable";
        if (why.empty()) {
            fs::rename(next, copy, ec);
            if (ec) why = ec.message();
        }
        if (why.empty()) {
            SyncFile(copy.parent_path().empty() ? fs::path(".") : copy.parent_path());
            return;
        }
        fs::remove(next, ec);
        Log::Error(fmt::format("prefs: cannot keep a good copy of {} ({})", file, why));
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
    Open(options);
}

fs::path PrefStore::BackupFile(const fs::path& dbFile) { return WithSuffix(dbFile, ".backup"); }

void PrefStore::Open(const Options& options) {
    Status s = disk_->Open(mirror_);
    if (s.Ok()) {
        if (!disk_->fresh) disk_->KeepGoodCopy();
        disk_->Settle();
        return;
    }
    const bool foreign = s.outcome == Outcome::Foreign;
    if (s.outcome == Outcome::Damaged || foreign) {
        Mirror salvaged;
        const int rescued = foreign ? 0 : disk_->Salvage(salvaged);
        disk_->Close();
        mirror_.clear();
        const std::string what =
            foreign ? fmt::format("is not this game's store ({})", s.reason) : fmt::format("is damaged ({})", s.reason);
        std::string error;
        const std::optional<fs::path> aside = MoveAside(file_, foreign ? "foreign" : "corrupt", error);
        if (!aside) {
            s = {Outcome::Failed, fmt::format("it {} and cannot be moved aside: {}", what, error)};
        } else {
            // The last good copy, with what still reads in the damaged file laid over it (newer).
            Mirror restored;
            Disk copy(BackupFile(file_), options);
            const bool haveCopy = Exists(copy.file) && copy.LoadReadOnly(restored).Ok();
            if (!haveCopy) restored.clear();
            const size_t fromCopy = restored.size();
            for (auto& [key, value] : salvaged) restored.insert_or_assign(key, std::move(value));
            std::string how;
            if (haveCopy) how = fmt::format("restored {} values from the last good copy", fromCopy);
            if (rescued > 0) how += fmt::format("{}kept {} values that still read in it", haveCopy ? " and " : "", rescued);
            if (how.empty()) how = "started afresh";
            Log::Error(fmt::format("prefs: {} {}; moved it to {} and {}", file_, what, *aside, how));

            Mirror none;
            Status fresh = disk_->Open(none);
            mirror_ = std::move(restored);
            if (fresh.Ok() && (mirror_.empty() || disk_->Rewrite(mirror_).Ok())) {
                disk_->Settle();
                return;
            }
            disk_->Close();
            disk_->failing = true;
            disk_->behind = !mirror_.empty();
            disk_->nextAttempt = std::chrono::steady_clock::now() + options.retryInterval;
            Log::Error(fmt::format("prefs: cannot write a new {} ({}); playing on from memory", file_,
                                   fresh.Ok() ? "the restored values were refused" : fresh.reason));
            return;
        }
    }
    disk_->Close();
    mirror_.clear();
    if (!foreign && disk_->LoadReadOnly(mirror_).Ok()) {
        // Everything the file holds is in the mirror, so catching up later loses nothing.
        disk_->failing = true;
        disk_->nextAttempt = std::chrono::steady_clock::now() + options.retryInterval;
        Log::Error(fmt::format("prefs: {} can be read but not written ({}); playing on from memory", file_, s.reason));
        return;
    }
    // Nothing was read, so writing the file later could erase what it holds: stay in memory.
    Log::Error(fmt::format("prefs: cannot open {} ({}); progress will not be saved this session", file_, s.reason));
    mirror_.clear();
    disk_.reset();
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
    if (!disk_) {
        changedInMemory_ = true;
    } else if (batchDepth_ > 0) {
        batchKeys_.insert(it->first);
    } else {
        disk_->Commit(false, {it->first}, mirror_);
    }
}

void PrefStore::SetInt(std::string_view key, int value) { Store(key, value); }
void PrefStore::SetFloat(std::string_view key, float value) { Store(key, value); }
void PrefStore::SetString(std::string_view key, std::string_view value) { Store(key, std::string(value)); }

void PrefStore::DeleteAll() {
    mirror_.clear();
    Prefs::detail::Cleared();
    if (!disk_) {
        changedInMemory_ = true;
    } else if (batchDepth_ > 0) {
        batchCleared_ = true;
        batchKeys_.clear();
    } else {
        disk_->Commit(true, {}, mirror_);
    }
}

void PrefStore::BeginBatch() { ++batchDepth_; }

void PrefStore::EndBatch() {
    if (--batchDepth_ > 0) return;
    const bool cleared = std::exchange(batchCleared_, false);
    std::unordered_set<std::string> keys = std::move(batchKeys_);
    batchKeys_.clear();
    if (!disk_ || (!cleared && keys.empty())) return;
    const std::vector<std::string_view> list(keys.begin(), keys.end());
    disk_->Commit(cleared, list, mirror_);
}

void PrefStore::Poll() {
    if (disk_ && disk_->failing && disk_->behind && batchDepth_ == 0) disk_->CatchUp(mirror_, false);
}

bool PrefStore::Flush(std::chrono::milliseconds patience) {
    if (!disk_) return !changedInMemory_;
    const auto until = std::chrono::steady_clock::now() + patience;
    while (disk_->behind && batchDepth_ == 0) {
        disk_->CatchUp(mirror_, true);
        if (!disk_->behind || std::chrono::steady_clock::now() >= until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return !disk_->behind;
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
