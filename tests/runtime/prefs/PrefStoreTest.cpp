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
#include <vector>

#include "runtime/log/Log.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"

namespace fs = std::filesystem;
using rt::LogCapture;
using rt::PrefStore;

namespace {

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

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
        if (name.rfind(prefix, 0) == 0 && !name.ends_with("-wal") && !name.ends_with("-shm")) found.push_back(e.path());
    }
    return found;
}

fs::path Companion(const fs::path& db, const char* suffix) { return fs::path(db.string() + suffix); }

PrefStore::Options Eager() { return PrefStore::Options{std::chrono::milliseconds(0)}; }

class PrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = fs::temp_directory_path() / ("quendral-prefs-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        db_ = dir_ / "data" / "prefs.db";
    }
    void TearDown() override {
        std::error_code ec;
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
    EXPECT_FALSE(again.HasKey("Level1  "));
    EXPECT_EQ(Errors(log), 0);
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
    PrefStore again(db_);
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
    int next = 0;
    for (int round = 0; round < 8; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            PrefStore store(db_);
            for (int i = next;; ++i) {
                store.SetInt("counter", i);
                store.SetString("counter text", std::to_string(i));
                store.SetFloat("gold", static_cast<float>(i) * 0.5f);
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
            }
        }
        close(fds[1]);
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
        ASSERT_TRUE(WIFSIGNALED(status));

        PrefStore store(db_);
        const int counter = store.GetInt("counter", -1);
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
    for (int i = 0; i < 200; ++i) store.SetString("key " + std::to_string(i), std::string(300, 'a' + i % 26));
}

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
    const char* logged;  // how the damage shows: which of the checks caught it
};

std::vector<Damage> Damages() {
    return {
        {"garbage", [](const fs::path& db) { WriteBytes(db, std::string(8192, '\x5a') + "not a database"); },
         "not a database"},
        {"truncated",
         [](const fs::path& db) {
             const std::string bytes = ReadBytes(db);
             WriteBytes(db, bytes.substr(0, bytes.size() / 2 + 100));
         },
         "malformed"},
        {"scribbled",
         [](const fs::path& db) {
             // The fragment count in the third page's header: every read still works.
             std::string bytes = ReadBytes(db);
             bytes[4096 * 2 + 7] = static_cast<char>(bytes[4096 * 2 + 7] + 5);
             WriteBytes(db, bytes);
         },
         "integrity check"},
    };
}

}  // namespace

TEST_F(PrefStoreTest, DamagedFileIsMovedAsideWithItsCompanionsAndPlayStartsFresh) {
    for (const Damage& damage : Damages()) {
        SCOPED_TRACE(damage.name);
        const fs::path db = dir_ / damage.name / "prefs.db";
        MakeFilledDatabase(db);
        damage.apply(db);
        const std::string damagedBytes = ReadBytes(db);
        const std::string walBytes = "left over from a killed run";
        WriteBytes(Companion(db, "-wal"), walBytes);
        WriteBytes(Companion(db, "-shm"), std::string(32768, '\0'));

        LogCapture log;
        {
            PrefStore store(db);
            EXPECT_EQ(Errors(log), 1);
            EXPECT_TRUE(log.Contains("damaged"));
            EXPECT_TRUE(log.Contains(damage.logged)) << log.Lines().at(0).text;
            EXPECT_TRUE(store.IsPersisting());
            EXPECT_FALSE(store.HasKey("key 1"));
            store.SetInt("Level1", 1);
        }
        const auto side = SideFiles(db);
        ASSERT_EQ(side.size(), 1u);
        EXPECT_EQ(ReadBytes(side[0]), damagedBytes);
        EXPECT_EQ(ReadBytes(Companion(side[0], "-wal")), walBytes);
        EXPECT_TRUE(fs::exists(Companion(side[0], "-shm")));

        log.Clear();
        PrefStore again(db);
        EXPECT_EQ(again.GetInt("Level1"), 1);
        EXPECT_FALSE(again.HasKey("key 1"));
        EXPECT_EQ(Errors(log), 0);
    }
}

TEST_F(PrefStoreTest, EachDamagedFileGetsItsOwnSideName) {
    LogCapture log;
    fs::create_directories(db_.parent_path());
    for (const char* garbage : {"first garbage", "second garbage", "third garbage"}) {
        WriteBytes(db_, std::string(garbage) + std::string(5000, '#'));
        PrefStore store(db_);
    }
    const auto side = SideFiles(db_);
    ASSERT_EQ(side.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& p : side) contents.push_back(ReadBytes(p).substr(0, 6));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first ", "second", "third "}));
    EXPECT_EQ(Errors(log), 3);
}

TEST_F(PrefStoreTest, UnopenableLocationRunsFromMemoryWithOneError) {
    LogCapture log;
    PrefStore store("/proc/quendral-no-such-folder/prefs.db");
    for (int i = 0; i < 20; ++i) store.SetInt("Level" + std::to_string(i), 1);
    store.SetString("CHARACTER_NAME", "Ada");
    EXPECT_EQ(store.GetInt("Level19"), 1);
    EXPECT_EQ(store.GetString("CHARACTER_NAME"), "Ada");
    EXPECT_FALSE(store.IsPersisting());
    EXPECT_EQ(Errors(log), 1);
}

namespace {

// Raises SIGXFSZ-free EFBIG on writes past `bytes`, like a disk that is full.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() { Lift(); }
    void Lift() {
        if (lifted_) return;
        lifted_ = true;
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    sighandler_t oldHandler_{};
    bool lifted_ = false;
};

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
             return [db] { fs::remove(db.parent_path()); };
         }},
        {"file deleted",
         [](const fs::path& db) -> std::function<void()> {
             for (const char* s : {"", "-wal", "-shm"}) fs::remove(Companion(db, s));
             return [] {};
         }},
        {"disk full",
         [](const fs::path& db) -> std::function<void()> {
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
            EXPECT_FALSE(store.IsPersisting());
            EXPECT_EQ(Errors(log), 1);
            // Retried at once (no interval): they fail quietly, or bring a deleted file back.
            for (int i = 2; i <= 16; ++i) store.SetInt("Level" + std::to_string(i), 1);
            store.SetFloat("WALLET_MONEY", 250.f);
            EXPECT_EQ(Errors(log), 1);
            EXPECT_EQ(store.GetInt("Level16"), 1);
            EXPECT_EQ(store.GetFloat("WALLET_MONEY"), 250.f);

            heal();
            store.SetInt("StoryModeCompleted", 1);
            EXPECT_TRUE(store.IsPersisting());
            EXPECT_TRUE(log.Contains("again"));
        }
        PrefStore again(db);
        EXPECT_EQ(again.GetInt("Level1"), 1);
        EXPECT_EQ(again.GetInt("Level16"), 1);
        EXPECT_EQ(again.GetInt("StoryModeCompleted"), 1);
        EXPECT_EQ(again.GetFloat("WALLET_MONEY"), 250.f);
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
    const std::string before = ReadBytes(db_);
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(64);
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
        _exit(bad);
    }
    int status = 0;
    waitpid(child, &status, 0);
    fs::permissions(db_.parent_path(), fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(db_, fs::perms::owner_write, fs::perm_options::add);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed checks (bits): " << WEXITSTATUS(status);
    EXPECT_EQ(ReadBytes(db_), before);
    EXPECT_FALSE(PrefStore(db_).HasKey("Level2"));
}

TEST_F(PrefStoreTest, RetriesWaitForTheInterval) {
    LogCapture log;
    PrefStore store(db_, PrefStore::Options{std::chrono::hours(1)});
    store.SetInt("a", 1);
    for (const char* s : {"", "-wal", "-shm"}) fs::remove(Companion(db_, s));
    store.SetInt("a", 2);  // refused: the file is gone
    store.SetInt("a", 3);  // too soon to try again
    EXPECT_FALSE(store.IsPersisting());
    EXPECT_FALSE(fs::exists(db_));
    EXPECT_EQ(Errors(log), 1);
}

// ---- the process-wide store ----

namespace {

class EnvGuard {
public:
    explicit EnvGuard(std::vector<const char*> names) {
        for (const char* n : names) {
            const char* v = std::getenv(n);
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
    rt::Prefs::Install(nullptr);
    rt::Prefs::DeleteAll();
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
        rt::Prefs::Install(&disk);
        EXPECT_FALSE(rt::Prefs::HasKey("Level1"));
        rt::Prefs::SetInt("Level3", 1);
        EXPECT_EQ(disk.GetInt("Level3"), 1);
    }
    // The destroyed store uninstalled itself: back to the memory store, which kept its values.
    EXPECT_EQ(rt::Prefs::GetInt("Level1"), 1);
    EXPECT_FALSE(rt::Prefs::HasKey("Level3"));
    rt::Prefs::DeleteAll();
    EXPECT_FALSE(rt::Prefs::HasKey("did"));
    EXPECT_EQ(PrefStore(db_).GetInt("Level3"), 1);
}

TEST(PrefsDefaultPath, FollowsFlagThenEnvironment) {
    EnvGuard guard({"QUENDRAL_DATA_DIR", "XDG_DATA_HOME", "HOME"});
    using rt::Prefs::DefaultPath;
    EXPECT_EQ(DefaultPath(), fs::path());
    setenv("HOME", "/home/ada", 1);
    EXPECT_EQ(DefaultPath(), fs::path("/home/ada/.local/share/quendral/prefs.db"));
    setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(DefaultPath(), fs::path("/home/ada/.local/share/quendral/prefs.db"));
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(DefaultPath(), fs::path("/xdg/quendral/prefs.db"));
    setenv("QUENDRAL_DATA_DIR", "/games/q", 1);
    EXPECT_EQ(DefaultPath(), fs::path("/games/q/prefs.db"));
    EXPECT_EQ(DefaultPath(fs::path("/flag/dir")), fs::path("/flag/dir/prefs.db"));
    EXPECT_EQ(DefaultPath(std::string()), fs::path("/games/q/prefs.db"));  // the flag left empty
}
