// Preference store: values and kinds across restarts, killed writers, damaged files, refused writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/log/Log.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "support/KilledAtFirstCommit.h"

#include <sqlite3.h>

namespace fs = std::filesystem;
using rt::LogCapture;
using rt::PrefStore;

namespace {

// Drives the store against real SQLite files: a test writes through one PrefStore, then mostly
// checks by opening another on the same path or by asking SQLite directly. In between, tables of
// Damage and Refusal cases spoil the files, forked children are killed or lose write permission,
// and a second connection holds the lock. LogCapture counts error lines, because the store reports
// trouble through the log and plays on from memory. The last tests cover the process-wide Prefs
// functions, which forward to whichever store is installed.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Truncates first, so a shorter text leaves no tail of the old file, and closes the stream on
// return, so the bytes are there for the next reader.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Counts lines of level Error only; the message that saving works again must not raise this
// number.
int Errors(const LogCapture& log) {
    int n = 0;
    for (const auto& l : log.Lines()) n += l.level == rt::LogLevel::Error;
    return n;
}

// Files moved aside next to `db` (the database itself, not its companions).
std::vector<fs::path> SideFiles(const fs::path& db) {
    std::vector<fs::path> found;
    const std::string prefix = db.filename().string() + ".corrupt-";
    for (const auto& e : fs::directory_iterator(db.parent_path())) {
        const std::string name = e.path().filename().string();
        // A database moved aside takes its -wal and -shm files along under the new name. Skipping
        // them leaves one entry for each moved database.
        if (name.rfind(prefix, 0) == 0 && !name.ends_with("-wal") && !name.ends_with("-shm")) found.push_back(e.path());
    }
    return found;
}

// The suffix is joined to the text of the path, since the path operator / would name a file inside
// a folder called prefs.db.
fs::path Companion(const fs::path& db, const char* suffix) { return fs::path(db.string() + suffix); }

PrefStore::Options RetryingEvery(std::chrono::milliseconds interval) {
    PrefStore::Options o;
    o.retryInterval = interval;
    return o;
}

// With an interval of zero, the next write after a refusal tries the disk again at once, so tests
// need no waiting.
PrefStore::Options Eager() { return RetryingEvery(std::chrono::milliseconds(0)); }

class PrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterised tests have a slash in their names, which would turn one folder name into
        // nested folders.
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = fs::temp_directory_path() / ("quendral-prefs-" + std::to_string(getpid()) + "-" + name);
        // Process ids are reused, so a folder left by an earlier run that crashed could otherwise
        // supply old values.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The "data" folder is deliberately not created here: opening the store has to make it.
        db_ = dir_ / "data" / "prefs.db";
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form does not throw, so a failed clean-up cannot hide the result of the
        // test.
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
    fs::path db_;
};

// One value per kind, with keys that differ only by case or spaces.
struct Entry {
    std::string key;
    std::variant<int, float, std::string> value;
};

// Picks values at the edges of each kind: the int limits, the smallest denormal, infinity, and
// NaN, which SQLite stores as NULL when it is bound as a double. Texts and keys with a NUL inside
// are built with an explicit length, because a plain literal would end at the NUL; the quote in
// the name would break SQL pasted together from strings.
std::vector<Entry> Entries() {
    return {
        {"NUMBER_OF_CUSTOMIZABLE PURCHASED", 14},
        {"NUMBER_OF_CUSTOMIZABLE_PURCHASED", 3},
        {"Level1", 1},
        {"level1", -7},
        {"Level1 ", std::numeric_limits<int>::min()},
        {" Level1", std::numeric_limits<int>::max()},
        {"", 42},
        {"WALLET_MONEY", 9999999.f},
        {"BANK_MONEY", 0.1f},
        {"whole", 3.f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"inf", -std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"CHARACTER_NAME", std::string("Zoë 'Robert'); DROP TABLE prefs;--")},
        {"empty text", std::string()},
        {"with nul", std::string("a\0b", 3)},
        {"SHIRT_COLOR", std::string("255 0 12")},
        {"long", std::string(200000, 'x')},
        {std::string("key\0nul", 7), std::string("v")},
    };
}

// Checks each entry under its own kind and under the other two. A read of the wrong kind must
// return the caller's default, not a converted value: an int 14 read as a float gives 1.5, the
// default passed here.
void ExpectHolds(const PrefStore& store, const std::vector<Entry>& entries) {
    for (const Entry& e : entries) {
        SCOPED_TRACE("key '" + e.key + "'");
        EXPECT_TRUE(store.HasKey(e.key));
        if (const int* i = std::get_if<int>(&e.value)) {
            EXPECT_EQ(store.GetInt(e.key, 12345), *i);
            EXPECT_EQ(store.GetFloat(e.key, 1.5f), 1.5f);
            EXPECT_EQ(store.GetString(e.key, "def"), "def");
        } else if (const float* f = std::get_if<float>(&e.value)) {
            const float got = store.GetFloat(e.key, 1.5f);
            // NaN is not equal to itself, so it needs its own check.
            if (std::isnan(*f))
                EXPECT_TRUE(std::isnan(got));
            else
                EXPECT_EQ(got, *f);
            EXPECT_EQ(store.GetInt(e.key, 12345), 12345);
            EXPECT_EQ(store.GetString(e.key, "def"), "def");
        } else {
            EXPECT_EQ(store.GetString(e.key, "def"), std::get<std::string>(e.value));
            EXPECT_EQ(store.GetInt(e.key, 12345), 12345);
            EXPECT_EQ(store.GetFloat(e.key, 1.5f), 1.5f);
        }
    }
}

// The variant's current type chooses the setter, so the kind stored is the kind written in the
// table.
void Put(PrefStore& store, const Entry& e) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>)
                store.SetInt(e.key, v);
            else if constexpr (std::is_same_v<T, float>)
                store.SetFloat(e.key, v);
            else
                store.SetString(e.key, v);
        },
        e.value);
}

}  // namespace

TEST_F(PrefStoreTest, ValuesKeepTheirKindInMemoryAndAfterReopen) {
    const auto entries = Entries();
    // Declared before the stores, so it also catches what they log while being destroyed.
    LogCapture log;
    {
        PrefStore store(db_);
        EXPECT_TRUE(store.IsPersisting());
        for (const Entry& e : entries) Put(store, e);
        ExpectHolds(store, entries);
    }
    PrefStore again(db_);
    ExpectHolds(again, entries);
    EXPECT_FALSE(again.HasKey("LEVEL1"));
    // One trailing space is a stored key and two are not: keys are compared exactly.
    EXPECT_FALSE(again.HasKey("Level1  "));
    EXPECT_EQ(Errors(log), 0);
    // Stricter than the count of errors: an ordinary run logs nothing at any level.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

    auto memory = PrefStore::InMemory();
    for (const Entry& e : entries) Put(*memory, e);
    ExpectHolds(*memory, entries);
    EXPECT_FALSE(memory->IsPersisting());
}

TEST_F(PrefStoreTest, AbsentKeysReadAsDefaultsAndRewritingChangesTheKind) {
    PrefStore store(db_);
    EXPECT_FALSE(store.HasKey("CURR_DASH_LEVEL"));
    EXPECT_EQ(store.GetInt("CURR_DASH_LEVEL"), 0);
    EXPECT_EQ(store.GetInt("CURR_DASH_LEVEL", 1), 1);
    EXPECT_EQ(store.GetFloat("WALLET_MONEY"), 0.f);
    EXPECT_EQ(store.GetFloat("WALLET_MONEY", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("CHARACTER_NAME"), "");
    EXPECT_EQ(store.GetString("CHARACTER_NAME", "none"), "none");

    store.SetInt("k", 5);
    store.SetString("k", "five");
    store.SetFloat("f", 1.f);
    store.SetInt("f", 2);
    // Opened while the first store is still alive, so these values must already have been
    // committed by the setters and not wait for its destructor.
    PrefStore again(db_);
    // Writing a text over the int replaced both value and kind, so an int read now falls back to
    // the default.
    EXPECT_EQ(again.GetInt("k", -1), -1);
    EXPECT_EQ(again.GetString("k"), "five");
    EXPECT_EQ(again.GetFloat("f", -1.f), -1.f);
    EXPECT_EQ(again.GetInt("f"), 2);
}

TEST_F(PrefStoreTest, DeleteAllEmptiesTheStoreForGood) {
    {
        PrefStore store(db_);
        for (const Entry& e : Entries()) Put(store, e);
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("Level1"));
        EXPECT_FALSE(store.HasKey(""));
        // A write after the clearing has to survive the reopening, while everything from before it
        // stays gone.
        store.SetInt("Level1", 1);
    }
    PrefStore again(db_);
    EXPECT_EQ(again.GetInt("Level1"), 1);
    for (const Entry& e : Entries())
        if (e.key != "Level1") {
            EXPECT_FALSE(again.HasKey(e.key)) << e.key;
        }
}

// A child writes as fast as it can and reports each setter that returned; it is killed after a
// varying number of reports. Every reported value must be found afterwards.
TEST_F(PrefStoreTest, ValuesSurviveAWriterKilledAtAnyMoment) {
    LogCapture log;
    // Each round goes on from the counter found on the disk, so values grow across rounds and an
    // old value cannot pass for a new one.
    int next = 0;
    for (int round = 0; round < 8; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            // Opened after the fork, because an SQLite connection must not be carried into a
            // child; the parent's own store lives inside one round and is gone before the next
            // fork.
            PrefStore store(db_);
            for (int i = next;; ++i) {
                store.SetInt("counter", i);
                store.SetString("counter text", std::to_string(i));
                store.SetFloat("gold", static_cast<float>(i) * 0.5f);
                // The report goes out only after all three setters have returned, so each number
                // read by the parent stands for three finished saves.
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
            }
        }
        // With the parent's copy of the write end closed, a child that dies early makes read
        // return 0 instead of blocking for good.
        close(fds[1]);
        // Kills after 1, 10, 19 and so on up to 64 reports, which moves the kill to different
        // points of the store's work.
        const int wanted = 1 + round * 9;
        int last = -1;
        for (int got = 0; got < wanted; ++got) {
            int value = 0;
            ASSERT_EQ(read(fds[0], &value, sizeof value), static_cast<ssize_t>(sizeof value));
            last = value;
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(fds[0]);
        // Proves that the child was ended by the signal and did not leave by itself through _exit.
        ASSERT_TRUE(WIFSIGNALED(status));

        PrefStore store(db_);
        const int counter = store.GetInt("counter", -1);
        // The child keeps writing while the parent reads, so the disk may be ahead of the last
        // report but never behind it.
        EXPECT_GE(counter, last) << "round " << round;
        EXPECT_GE(std::stoi(store.GetString("counter text", "-1")), last);
        EXPECT_GE(store.GetFloat("gold", -1.f), static_cast<float>(last) * 0.5f);
        next = counter + 1;
    }
    EXPECT_EQ(Errors(log), 0);
}

namespace {

// A database of several pages, closed cleanly (so it is all in the main file).
void MakeFilledDatabase(const fs::path& db) {
    PrefStore store(db);
    // 200 values of 300 bytes are about 60 kB, well past the three pages that the scribbled case
    // needs. The letter changes with the index, so a row returned under a wrong key is noticed.
    for (int i = 0; i < 200; ++i) store.SetString("key " + std::to_string(i), std::string(300, 'a' + i % 26));
}

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
    const char* logged;  // how the damage shows: which of the checks caught it
    // True when the damage leaves rows that can be copied into the new store; the tests expect
    // none otherwise.
    bool rowsStillRead;
};

std::vector<Damage> Damages() {
    return {
        {"garbage", [](const fs::path& db) { WriteBytes(db, std::string(8192, '\x5a') + "not a database"); },
         "not a database", false},
        {"truncated",
         [](const fs::path& db) {
             const std::string bytes = ReadBytes(db);
             // Half the file plus 100 bytes ends in the middle of a page, so the file is not just
             // shorter but broken off.
             WriteBytes(db, bytes.substr(0, bytes.size() / 2 + 100));
         },
         "malformed", false},
        {"scribbled",
         [](const fs::path& db) {
             // The fragment count in the third page's header: every read still works.
             std::string bytes = ReadBytes(db);
             // The third 4096-byte page starts at 8192, so this is byte 8199. Adding 5 changes the
             // byte whatever it held, and only the integrity check can notice.
             bytes[4096 * 2 + 7] = static_cast<char>(bytes[4096 * 2 + 7] + 5);
             WriteBytes(db, bytes);
         },
         "integrity check", true},
    };
}

// Must give the same text as MakeFilledDatabase, since the rows rescued from its files are
// compared with this.
std::string FilledValue(int i) { return std::string(300, static_cast<char>('a' + i % 26)); }

}  // namespace

TEST_F(PrefStoreTest, DamagedFileIsMovedAsideAsFoundAndWhatStillReadsIsKept) {
    for (const Damage& damage : Damages()) {
        SCOPED_TRACE(damage.name);
        const fs::path db = dir_ / damage.name / "prefs.db";
        MakeFilledDatabase(db);
        damage.apply(db);
        const std::string damagedBytes = ReadBytes(db);
        // The companions are written after the clean close, so their contents are known and can be
        // compared once they have been moved.
        const std::string walBytes = "left over from a killed run";
        WriteBytes(Companion(db, "-wal"), walBytes);
        WriteBytes(Companion(db, "-shm"), std::string(32768, '\0'));

        LogCapture log;
        int kept = 0;
        {
            PrefStore store(db);
            // Counted straight after construction: the damage is found and handled on opening, not
            // at the first read.
            EXPECT_EQ(Errors(log), 1);
            EXPECT_TRUE(log.Contains("damaged"));
            EXPECT_TRUE(log.Contains(damage.logged)) << log.Lines().at(0).text;
            EXPECT_TRUE(store.IsPersisting());
            for (int i = 0; i < 200; ++i) {
                const std::string key = "key " + std::to_string(i);
                // A lost row is acceptable here, but a row that was kept must hold its right
                // value.
                if (!store.HasKey(key)) continue;
                ++kept;
                EXPECT_EQ(store.GetString(key), FilledValue(i)) << key;
            }
            EXPECT_EQ(kept > 0, damage.rowsStillRead) << kept << " rows kept";
            store.SetInt("Level1", 1);
        }
        const auto side = SideFiles(db);
        ASSERT_EQ(side.size(), 1u);
        // The moved file must equal the damaged one byte for byte, so the rescue may read it but
        // not repair it in place.
        EXPECT_EQ(ReadBytes(side[0]), damagedBytes);
        EXPECT_EQ(ReadBytes(Companion(side[0], "-wal")), walBytes);
        EXPECT_TRUE(fs::exists(Companion(side[0], "-shm")));

        log.Clear();
        PrefStore again(db);
        EXPECT_EQ(again.GetInt("Level1"), 1);
        int keptAgain = 0;
        for (int i = 0; i < 200; ++i) keptAgain += again.HasKey("key " + std::to_string(i));
        // The rescued rows were written to the new file, not merely held in memory by the first
        // store.
        EXPECT_EQ(keptAgain, kept);
        EXPECT_EQ(Errors(log), 0);
    }
}

// A damaged store comes back from the copy the last clean start made, with whatever still reads in
// the damaged file (newer) laid over it.
TEST_F(PrefStoreTest, DamagedStoreIsRestoredFromTheLastGoodCopy) {
    const fs::path copy = PrefStore::BackupFile(db_);
    {
        PrefStore first(db_);  // a new file: nothing worth a copy yet
        first.SetInt("Level1", 1);
        first.SetFloat("WALLET_MONEY", 100.f);
    }
    EXPECT_FALSE(fs::exists(copy));
    {
        PrefStore second(db_);  // a clean start: the copy holds what the file held
        ASSERT_TRUE(fs::exists(copy));
        // The copy is itself a complete store file, so it can be opened like one.
        EXPECT_EQ(PrefStore(copy).GetFloat("WALLET_MONEY"), 100.f);
        // Written after the copy was taken, so these values exist in the main file only and show
        // which source a restored value came from.
        second.SetInt("Level2", 1);
        second.SetFloat("WALLET_MONEY", 140.f);
        for (int i = 0; i < 100; ++i) second.SetString("key " + std::to_string(i), FilledValue(i));
    }
    // Read before any damage and placed beside each damaged file below, so every case starts from
    // the same copy.
    const std::string copyBytes = ReadBytes(copy);
    for (const Damage& damage : Damages()) {
        SCOPED_TRACE(damage.name);
        const fs::path db = dir_ / damage.name / "prefs.db";
        fs::create_directories(db.parent_path());
        // Both stores on this path are closed by now, so the main file alone holds all the values.
        fs::copy_file(db_, db);
        WriteBytes(PrefStore::BackupFile(db), copyBytes);
        damage.apply(db);
        LogCapture log;
        PrefStore store(db);
        EXPECT_EQ(Errors(log), 1);
        // The two values are Level1 and WALLET_MONEY, the only ones present when the copy was
        // made.
        EXPECT_TRUE(log.Contains("restored 2 values from the last good copy")) << log.Lines().at(0).text;
        EXPECT_EQ(store.GetInt("Level1"), 1);
        // Newer than the copy, and kept only where the damaged file still reads.
        EXPECT_EQ(store.GetFloat("WALLET_MONEY"), damage.rowsStillRead ? 140.f : 100.f);
        EXPECT_EQ(store.GetInt("Level2", -1), damage.rowsStillRead ? 1 : -1);
        EXPECT_EQ(PrefStore(db).GetInt("Level1"), 1) << "the restored values are on the disk";
    }
}

namespace {

// Another program's database, made without the store.
class Sql {
public:
    explicit Sql(const fs::path& file) {
        // SQLite creates a missing file but not the folders above it.
        fs::create_directories(file.parent_path());
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    }
    ~Sql() { sqlite3_close(db_); }
    void Exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << error;
        // SQLite allocates the message, so it has to be freed by SQLite; after a success it is
        // null, which sqlite3_free accepts.
        sqlite3_free(error);
    }
    // Returns the first column of the first row, or -1 when the statement does not compile or
    // gives no row. A missing table therefore shows as -1 and not as 0.
    long long Number(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        long long n = -1;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return n;
    }

private:
    sqlite3* db_ = nullptr;
};

// Has to match the table the store recognises as its own: one test relies on an unmarked file with
// this table being adopted.
constexpr const char* kOurTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

}  // namespace

// A file that is not this store's is neither adopted nor changed: it is moved aside byte for byte.
TEST_F(PrefStoreTest, AnotherProgramsFileIsMovedAsideUntouched) {
    const struct {
        const char* name;
        std::vector<std::string> sql;
    } cases[] = {
        {"other tables", {"CREATE TABLE scores(player TEXT, points INTEGER)", "INSERT INTO scores VALUES('ada', 3)"}},
        {"our table name, other columns", {"CREATE TABLE prefs(a, b)", "INSERT INTO prefs VALUES(1, 2)"}},
        {"our table, another program's mark",
         {"PRAGMA application_id=305419896", kOurTable, "INSERT INTO prefs VALUES('Level1', 1, 1)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path db = dir_ / c.name / "prefs.db";
        {
            // The connection closes at the end of this block, so the bytes read next are the
            // finished file.
            Sql other(db);
            for (const std::string& sql : c.sql) other.Exec(sql);
        }
        const std::string bytes = ReadBytes(db);
        LogCapture log;
        {
            PrefStore store(db);
            EXPECT_EQ(Errors(log), 1);
            EXPECT_TRUE(log.Contains("is not this game's store")) << log.Lines().at(0).text;
            // The third case does hold a Level1 row in a fitting table, yet the foreign mark alone
            // must keep it from being read.
            EXPECT_FALSE(store.HasKey("Level1"));
            EXPECT_TRUE(store.IsPersisting());
            store.SetInt("Level1", 1);
        }
        std::vector<fs::path> aside;
        // Foreign files get a prefix of their own, apart from the .corrupt- one used for damaged
        // files.
        for (const auto& e : fs::directory_iterator(db.parent_path()))
            if (e.path().filename().string().starts_with("prefs.db.foreign-")) aside.push_back(e.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), bytes);
        // Looks at the new file without the store, which shows that the marks and the row are
        // really on the disk.
        Sql ours(db);
        EXPECT_EQ(ours.Number("PRAGMA application_id"), PrefStore::kApplicationId);
        EXPECT_EQ(ours.Number("PRAGMA user_version"), PrefStore::kFormatVersion);
        EXPECT_EQ(ours.Number("SELECT value FROM prefs WHERE key = 'Level1'"), 1);
    }
}

// A store written before files were marked (our one table, unmarked) is ours: kept and marked. So
// is a file a first start left before its first commit, marked or not, with no table yet.
TEST_F(PrefStoreTest, AStoreOfOursFromBeforeTheMarkOrItsFirstCommitIsKept) {
    const struct {
        const char* name;
        std::vector<std::string> sql;
        long long rows;
    } cases[] = {
        {"unmarked, with values",
         {"PRAGMA journal_mode=WAL", kOurTable,
          "INSERT INTO prefs VALUES('Level1', 1, 1), ('WALLET_MONEY', 2, 12.5), ('CHARACTER_NAME', 3, 'Ada')"},
         3},
        {"unmarked, no table", {"PRAGMA journal_mode=WAL"}, 0},
        {"marked, no table", {"PRAGMA application_id=" + std::to_string(PrefStore::kApplicationId), "PRAGMA user_version=1"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path db = dir_ / c.name / "prefs.db";
        {
            Sql old(db);
            for (const std::string& sql : c.sql) old.Exec(sql);
        }
        LogCapture log;
        {
            PrefStore store(db);
            if (c.rows > 0) {
                EXPECT_EQ(store.GetInt("Level1"), 1);
                EXPECT_EQ(store.GetFloat("WALLET_MONEY"), 12.5f);
                EXPECT_EQ(store.GetString("CHARACTER_NAME"), "Ada");
            }
            // This one write explains the c.rows + 1 rows expected below: 3 + 1 = 4 in the first
            // case and 0 + 1 = 1 in the others.
            store.SetInt("Level2", 1);
        }
        EXPECT_EQ(Errors(log), 0) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        // Adopting the file means marking it in place, so nothing may have been moved aside.
        EXPECT_TRUE(SideFiles(db).empty());
        Sql marked(db);
        EXPECT_EQ(marked.Number("PRAGMA application_id"), PrefStore::kApplicationId);
        EXPECT_EQ(marked.Number("SELECT count(*) FROM prefs"), c.rows + 1);
    }
}

TEST_F(PrefStoreTest, EachDamagedFileGetsItsOwnSideName) {
    LogCapture log;
    fs::create_directories(db_.parent_path());
    for (const char* garbage : {"first garbage", "second garbage", "third garbage"}) {
        // Overwrites the fresh store that the previous pass left at the same path, so the same
        // name has to be moved aside three times in quick succession.
        WriteBytes(db_, std::string(garbage) + std::string(5000, '#'));
        PrefStore store(db_);
    }
    const auto side = SideFiles(db_);
    ASSERT_EQ(side.size(), 3u);
    std::vector<std::string> contents;
    // Six characters tell the three apart, and the sort is needed because a directory lists its
    // files in no fixed order.
    for (const auto& p : side) contents.push_back(ReadBytes(p).substr(0, 6));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first ", "second", "third "}));
    EXPECT_EQ(Errors(log), 3);
}

TEST_F(PrefStoreTest, UnopenableLocationRunsFromMemoryWithOneError) {
    LogCapture log;
    // No folder can be made under /proc, not even by root, so this fails for every user.
    PrefStore store("/proc/quendral-no-such-folder/prefs.db");
    for (int i = 0; i < 20; ++i) store.SetInt("Level" + std::to_string(i), 1);
    store.SetString("CHARACTER_NAME", "Ada");
    EXPECT_EQ(store.GetInt("Level19"), 1);
    EXPECT_EQ(store.GetString("CHARACTER_NAME"), "Ada");
    EXPECT_FALSE(store.IsPersisting());
    // Opening and 21 writes together give one error line, not one for each write.
    EXPECT_EQ(Errors(log), 1);

    // A folder in the file's place is not the store's to move.
    fs::create_directories(db_ / "inside");
    PrefStore blocked(db_);
    EXPECT_FALSE(blocked.IsPersisting());
    // One more than before, from the blocked store.
    EXPECT_EQ(Errors(log), 2);
    EXPECT_TRUE(fs::is_directory(db_ / "inside"));
}

namespace {

// Raises SIGXFSZ-free EFBIG on writes past `bytes`, like a disk that is full.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ ends the process; ignored, the write fails with EFBIG and the store
        // sees an ordinary error.
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lim = old_;
        // Only the soft limit is lowered, because a process without privileges could not raise a
        // lowered hard limit again.
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() { Lift(); }
    void Lift() {
        // Lift runs when the case heals and again from the destructor; the flag keeps the second
        // call from undoing settings made since.
        if (lifted_) return;
        lifted_ = true;
        // The limit goes first: with the old handler back while the limit still held, a large
        // write could end the process.
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    sighandler_t oldHandler_{};
    bool lifted_ = false;
};

// One way for the disk to refuse writes. Calling apply starts the trouble, and the function it
// returns ends it.
struct Refusal {
    const char* name;
    // Makes the disk refuse writes; returns what heals it (run before the catch-up is expected).
    std::function<std::function<void()>(const fs::path& db)> apply;
};

std::vector<Refusal> Refusals() {
    return {
        {"folder replaced by a file",
         [](const fs::path& db) -> std::function<void()> {
             fs::remove_all(db.parent_path());
             WriteBytes(db.parent_path(), "in the way");
             // Healing removes only the file in the way; the folder stays missing, so the store
             // has to create it again.
             return [db] { fs::remove(db.parent_path()); };
         }},
        {"file deleted",
         [](const fs::path& db) -> std::function<void()> {
             // An open file can still be written after its name is gone, so these writes might
             // seem to succeed; the store has to notice that the path is empty.
             for (const char* s : {"", "-wal", "-shm"}) fs::remove(Companion(db, s));
             // Nothing to heal: the store's own retry brings the file back.
             return [] {};
         }},
        {"disk full",
         [](const fs::path& db) -> std::function<void()> {
             // The limit must outlast this call, and std::function needs a copyable capture, hence
             // the shared pointer. The 64 KiB of room is less than the 256 KiB value the test
             // writes, so that write is sure to fail.
             auto limit = std::make_shared<FileSizeLimit>(fs::file_size(db) + 64 * 1024);
             return [limit] { limit->Lift(); };
         }},
    };
}

}  // namespace

TEST_F(PrefStoreTest, RefusedWritesPlayOnFromMemoryLogOnceAndCatchUpLater) {
    for (const Refusal& refusal : Refusals()) {
        SCOPED_TRACE(refusal.name);
        const fs::path db = dir_ / "refusal" / "prefs.db";
        fs::remove_all(db.parent_path());
        LogCapture log;
        {
            PrefStore store(db, Eager());
            store.SetInt("Level1", 1);
            store.SetFloat("WALLET_MONEY", 100.f);
            auto heal = refusal.apply(db);

            // Large enough to hit a full disk.
            store.SetString("CHARACTER_NAME", std::string(256 * 1024, 'n'));
            // Holds for the deleted file too: the first write after the deletion is refused, and
            // only a later one recreates it.
            EXPECT_FALSE(store.IsPersisting());
            EXPECT_EQ(Errors(log), 1);
            // Retried at once (no interval): they fail quietly, or bring a deleted file back.
            for (int i = 2; i <= 16; ++i) store.SetInt("Level" + std::to_string(i), 1);
            store.SetFloat("WALLET_MONEY", 250.f);
            EXPECT_EQ(Errors(log), 1);
            EXPECT_EQ(store.GetInt("Level16"), 1);
            EXPECT_EQ(store.GetFloat("WALLET_MONEY"), 250.f);

            heal();
            // The healing itself tells the store nothing; this next write triggers the retry,
            // which must carry over everything held in memory.
            store.SetInt("StoryModeCompleted", 1);
            EXPECT_TRUE(store.IsPersisting());
            EXPECT_TRUE(log.Contains("again"));
        }
        PrefStore again(db);
        EXPECT_EQ(again.GetInt("Level1"), 1);
        EXPECT_EQ(again.GetInt("Level16"), 1);
        EXPECT_EQ(again.GetInt("StoryModeCompleted"), 1);
        EXPECT_EQ(again.GetFloat("WALLET_MONEY"), 250.f);
        // This value was the refused write itself, so finding it whole shows that the catch-up
        // saved it too.
        EXPECT_EQ(again.GetString("CHARACTER_NAME").size(), 256u * 1024u);
        EXPECT_EQ(Errors(log), 1);
    }
}

// Root ignores permissions, so the child drops to an ordinary user (or, run by one, locks its own
// folder). Failures come back as bits of the exit code: the child never returns into the runner.
TEST_F(PrefStoreTest, ReadOnlyFolderShowsSavedProgressAndPlaysOnFromMemory) {
    {
        PrefStore store(db_);
        store.SetInt("Level1", 1);
        store.SetString("CHARACTER_NAME", "Ada");
    }
    // Taken after the store has closed, to prove later that the child left the file unchanged.
    const std::string before = ReadBytes(db_);
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to be changed first, because once the user is no longer root setgid would
        // be refused. Exit code 64 is a bit that none of the checks below uses.
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(64);
        // Errors are ignored on purpose: after root has dropped its rights, the folder belongs to
        // someone else and cannot be changed, nor does it need to be.
        std::error_code ec;
        fs::permissions(db_.parent_path(), readOnly, ec);
        fs::permissions(db_, readOnly & ~fs::perms::owner_exec & ~fs::perms::group_exec & ~fs::perms::others_exec, ec);
        LogCapture log;
        int bad = 0;
        {
            PrefStore store(db_, Eager());
            if (store.GetInt("Level1") != 1 || store.GetString("CHARACTER_NAME") != "Ada") bad |= 1;
            for (int i = 2; i <= 5; ++i) store.SetInt("Level" + std::to_string(i), 1);
            if (store.GetInt("Level5") != 1) bad |= 2;
            if (store.IsPersisting()) bad |= 4;
        }
        if (Errors(log) != 1) bad |= 8;
        // _exit skips destructors and exit handlers, so the child runs neither the fixture's
        // clean-up nor the rest of the test runner.
        _exit(bad);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Write permission comes back before any assertion can leave the test, so TearDown can delete
    // the folder.
    fs::permissions(db_.parent_path(), fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(db_, fs::perms::owner_write, fs::perm_options::add);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed checks (bits): " << WEXITSTATUS(status);
    EXPECT_EQ(ReadBytes(db_), before);
    EXPECT_FALSE(PrefStore(db_).HasKey("Level2"));
}

TEST_F(PrefStoreTest, RetriesWaitForTheInterval) {
    LogCapture log;
    // An hour is far longer than the test runs, so any second attempt would mean the interval was
    // ignored.
    PrefStore store(db_, RetryingEvery(std::chrono::hours(1)));
    store.SetInt("a", 1);
    for (const char* s : {"", "-wal", "-shm"}) fs::remove(Companion(db_, s));
    store.SetInt("a", 2);  // refused: the file is gone
    store.SetInt("a", 3);  // too soon to try again
    EXPECT_FALSE(store.IsPersisting());
    // A retry would have recreated the file, so its absence proves that none was made.
    EXPECT_FALSE(fs::exists(db_));
    EXPECT_EQ(Errors(log), 1);
}

// ---- several values as one, and saves that were refused ----

TEST_F(PrefStoreTest, ABatchReachesTheDiskWholeOrNotAtAll) {
    using rt::Prefs::Batch;
    // Each case is cut off at its first commit, so onDisk shows what that commit contained. One by
    // one, only WALLET_MONEY arrives; in a batch all three values do; and an emptied store loses
    // "old" in the same commit that brings Level1.
    const struct {
        const char* name;
        std::function<void(PrefStore&)> writes;
        std::vector<std::string> onDisk;  // keys found after the first commit
    } cases[] = {
        {"one by one",
         [](PrefStore& s) {
             s.SetFloat("WALLET_MONEY", 140.f);
             s.SetFloat("INGAME_COLLECTED_MONEY", 140.f);
             s.SetInt("Level2", 1);
         },
         {"WALLET_MONEY", "old"}},
        {"a batch",
         [](PrefStore& s) {
             Batch batch(s);
             s.SetFloat("WALLET_MONEY", 140.f);
             s.SetFloat("INGAME_COLLECTED_MONEY", 140.f);
             s.SetInt("Level2", 1);
         },
         {"INGAME_COLLECTED_MONEY", "Level2", "WALLET_MONEY", "old"}},
        {"nested batches commit with the outer one",
         [](PrefStore& s) {
             Batch outer(s);
             s.SetFloat("WALLET_MONEY", 140.f);
             {
                 Batch inner(s);
                 // The inner batch ends right after this, but must not commit: otherwise Level2,
                 // written later, would be missing from the first commit.
                 s.SetFloat("INGAME_COLLECTED_MONEY", 140.f);
             }
             s.SetInt("Level2", 1);
         },
         {"INGAME_COLLECTED_MONEY", "Level2", "WALLET_MONEY", "old"}},
        {"emptied and refilled",
         [](PrefStore& s) {
             Batch batch(s);
             s.DeleteAll();
             s.SetInt("Level1", 1);
         },
         {"Level1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path db = dir_ / c.name / "prefs.db";
        // The temporary store closes at the end of the statement, so "old" is saved before the
        // killed writer starts.
        PrefStore(db).SetInt("old", 1);
        EXPECT_TRUE(KilledAtFirstCommit(db, c.writes));
        PrefStore after(db);
        std::vector<std::string> keys;
        // Listed in the same order as the onDisk tables, so the two vectors can be compared
        // directly.
        for (const char* k : {"INGAME_COLLECTED_MONEY", "Level1", "Level2", "WALLET_MONEY", "old"})
            if (after.HasKey(k)) keys.push_back(k);
        EXPECT_EQ(keys, c.onDisk);
    }

    PrefStore store(db_);
    {
        Batch batch(store);
        store.SetInt("Level2", 1);
        EXPECT_EQ(store.GetInt("Level2"), 1) << "reads see a batch's values at once";
        // Read through a second store, because the first one would answer from its memory.
        EXPECT_FALSE(PrefStore(db_).HasKey("Level2")) << "the disk sees them when it ends";
    }
    EXPECT_EQ(PrefStore(db_).GetInt("Level2"), 1);
}

// Another program holds the file's write lock for a while: the refused save is made on a timer once
// the lock is gone, with no further writes, and at shutdown at once; Flush says when it could not.
TEST_F(PrefStoreTest, ARefusedSaveIsRetriedOnATimerAndAtShutdown) {
    using namespace std::chrono_literals;
    LogCapture log;
    PrefStore store(db_, RetryingEvery(50ms));
    store.SetInt("Level1", 1);
    {
        Sql other(db_);
        // BEGIN IMMEDIATE takes the write lock at once rather than at the first write, so the
        // store's next save is refused.
        other.Exec("BEGIN IMMEDIATE");
        store.SetInt("Level2", 1);
        EXPECT_FALSE(store.IsPersisting());
        // Longer than the 50 ms interval, so this Poll really makes an attempt, and it fails on
        // the lock.
        std::this_thread::sleep_for(60ms);
        store.Poll();
        EXPECT_FALSE(store.IsPersisting()) << "still locked";
        other.Exec("COMMIT");
    }
    // The failed attempt started the interval anew, so although the lock is gone this Poll comes
    // too soon.
    store.Poll();
    EXPECT_FALSE(store.IsPersisting()) << "not before the interval";
    std::this_thread::sleep_for(60ms);
    store.Poll();
    EXPECT_TRUE(store.IsPersisting());
    // No setter ran after the refusal, so Poll alone must have saved the value.
    EXPECT_EQ(Sql(db_).Number("SELECT value FROM prefs WHERE key = 'Level2'"), 1);

    {
        Sql other(db_);
        other.Exec("BEGIN IMMEDIATE");
        store.SetFloat("WALLET_MONEY", 140.f);
        EXPECT_FALSE(store.Flush());
        other.Exec("COMMIT");
    }
    // Flush tries at once and reports the result, unlike Poll, which would still be waiting here.
    EXPECT_TRUE(store.Flush()) << "no wait for the interval at shutdown";
    EXPECT_EQ(PrefStore(db_).GetFloat("WALLET_MONEY"), 140.f);
    // The two refusals are Level2 and WALLET_MONEY; the failed Poll and the failed Flush in
    // between add no lines.
    EXPECT_EQ(Errors(log), 2) << "one line for each refusal";

    auto memory = PrefStore::InMemory();
    // True while there is nothing to lose; after the first value it turns false, since that value
    // has nowhere to go.
    EXPECT_TRUE(memory->Flush());
    memory->SetInt("Level1", 1);
    EXPECT_FALSE(memory->Flush()) << "a memory-only store saves nothing";
}

// ---- the process-wide store ----

namespace {

// Removes the named variables for the length of a scope and puts them back afterwards, so a test
// starts from a known environment whatever the user's shell has set.
class EnvGuard {
public:
    explicit EnvGuard(std::vector<const char*> names) {
        for (const char* n : names) {
            const char* v = std::getenv(n);
            // The value is copied before unsetenv, because the pointer from getenv may not outlast
            // a change to the environment. A variable that was not set is kept as nullopt,
            // distinct from one set to an empty text.
            saved_.push_back({n, v ? std::optional<std::string>(v) : std::nullopt});
            unsetenv(n);
        }
    }
    ~EnvGuard() {
        for (const auto& [n, v] : saved_) {
            if (v)
                setenv(n.c_str(), v->c_str(), 1);
            else
                unsetenv(n.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST_F(PrefStoreTest, CurrentStoreIsMemoryUntilOneIsInstalled) {
    // Installing null selects the memory store, so the test does not depend on what was current
    // before it.
    rt::Prefs::Install(nullptr);
    // The generation lets callers notice that values they hold may be stale: it moves when the
    // store is emptied or replaced, not when a single value is set.
    const auto generation = rt::Prefs::Generation();
    rt::Prefs::SetInt("Level1", 0);
    EXPECT_EQ(rt::Prefs::Generation(), generation) << "values change, not the store";
    rt::Prefs::DeleteAll();
    EXPECT_NE(rt::Prefs::Generation(), generation) << "emptied";
    // A memory store has no file, and reports that as an empty path.
    EXPECT_TRUE(rt::Prefs::Current().File().empty());
    rt::Prefs::SetInt("Level1", 1);
    rt::Prefs::SetFloat("BANK_MONEY", 12.5f);
    rt::Prefs::SetString("did", "abc");
    EXPECT_EQ(rt::Prefs::GetInt("Level1"), 1);
    EXPECT_EQ(rt::Prefs::GetFloat("BANK_MONEY"), 12.5f);
    EXPECT_EQ(rt::Prefs::GetString("did"), "abc");
    EXPECT_EQ(rt::Prefs::GetInt("Level2", 7), 7);

    {
        PrefStore disk(db_);
        const auto before = rt::Prefs::Generation();
        rt::Prefs::Install(&disk);
        EXPECT_NE(rt::Prefs::Generation(), before) << "replaced";
        // The installed store starts with its own contents; values from the memory store are not
        // carried over.
        EXPECT_FALSE(rt::Prefs::HasKey("Level1"));
        rt::Prefs::SetInt("Level3", 1);
        EXPECT_EQ(disk.GetInt("Level3"), 1);
    }
    // The destroyed store uninstalled itself: back to the memory store, which kept its values.
    EXPECT_EQ(rt::Prefs::GetInt("Level1"), 1);
    EXPECT_FALSE(rt::Prefs::HasKey("Level3"));
    // Empties the memory store for later tests in this process; the next check shows that the file
    // on the disk is not touched by it.
    rt::Prefs::DeleteAll();
    EXPECT_FALSE(rt::Prefs::HasKey("did"));
    EXPECT_EQ(PrefStore(db_).GetInt("Level3"), 1);
}

TEST(PrefsDefaultPath, FollowsFlagThenEnvironment) {
    EnvGuard guard({"QUENDRAL_DATA_DIR", "XDG_DATA_HOME", "HOME"});
    using rt::Prefs::DefaultPath;
    // With none of the variables set there is no place to save, and the result is an empty path.
    EXPECT_EQ(DefaultPath(), fs::path());
    setenv("HOME", "/home/ada", 1);
    EXPECT_EQ(DefaultPath(), fs::path("/home/ada/.local/share/quendral/prefs.db"));
    // A relative XDG_DATA_HOME is ignored, as the XDG rules ask, and the path under HOME is used
    // instead.
    setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(DefaultPath(), fs::path("/home/ada/.local/share/quendral/prefs.db"));
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(DefaultPath(), fs::path("/xdg/quendral/prefs.db"));
    setenv("QUENDRAL_DATA_DIR", "/games/q", 1);
    // This folder is used as it stands, without the quendral subfolder that is added under the XDG
    // and HOME paths.
    EXPECT_EQ(DefaultPath(), fs::path("/games/q/prefs.db"));
    EXPECT_EQ(DefaultPath(fs::path("/flag/dir")), fs::path("/flag/dir/prefs.db"));
    EXPECT_EQ(DefaultPath(std::string()), fs::path("/games/q/prefs.db"));  // the flag left empty
}
