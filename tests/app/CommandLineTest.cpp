// The game run as a player or a script runs it: outputs that cannot be written stop it before its
// first frame, progress that cannot be saved makes it fail, the command line takes any 64-bit seed
// and no empty value, nothing it echoes carries control characters, an installed or moved game
// plays the content beside it, and a full disk or a read-only data folder lets it play on from
// memory, say so once and keep what was saved.
#include "runtime/data/ContentPath.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
    int ErrorLines() const { return static_cast<int>(std::count(err.begin(), err.end(), '\n')); }
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quendral-cli-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::permissions(dir_, fs::perms::all);  // an ordinary user's run writes here too
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The game with `args` (and a data folder of its own), as an ordinary user when `asUser`; the
    // build's program, or `program` without QUENDRAL_CONTENT, so that it looks for its content.
    Outcome Game(std::vector<std::string> args, bool asUser = false, const fs::path& program = {}) {
        args.insert(args.begin(), program.empty() ? std::string(QUENDRAL_TEST_BINARY_DIR) + "/quendral" : program.string());
        if (std::find(args.begin(), args.end(), "--data-dir") == args.end()) {
            args.push_back("--data-dir");
            args.push_back((dir_ / "data").string());
        }
        const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
        const pid_t child = fork();
        if (child == 0) {
            if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(65);
            if (asUser && getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(64);
            if (!program.empty()) unsetenv("QUENDRAL_CONTENT");
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(66);
        }
        Outcome r;
        int status = 0;
        waitpid(child, &status, 0);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.out = ReadFile(out);
        r.err = ReadFile(err);
        return r;
    }

    fs::path dir_;
};

TEST_F(CommandLineTest, AnOutputThatCannotBeWrittenStopsTheRunBeforeItsFirstFrame) {
    const fs::path readOnly = dir_ / "read-only.wav";
    std::ofstream(readOnly) << "kept";
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const struct {
        std::vector<std::string> args;
        bool asUser;
    } cases[] = {
        {{"--headless", "--audio-out", (dir_ / "no-such-folder" / "run.wav").string()}, false},
        {{"--headless", "--audio-out", dir_.string()}, false},
        {{"--headless", "--audio-out", "/proc/version"}, false},
        {{"--headless", "--audio-out", "/dev/full"}, false},
        {{"--headless", "--audio-out", readOnly.string()}, true},
        {{"--screenshot", (dir_ / "no-such-folder" / "shot.png").string()}, false},
        {{"--screenshot", "/dev/full"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1] + " " + c.args.back());
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--frames", "600"});
        const Outcome r = Game(args, c.asUser);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.ErrorLines(), 1) << r.err;
        EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << "no frame ran";
    }
    EXPECT_EQ(ReadFile(readOnly), "kept");
}

TEST_F(CommandLineTest, SeedsTakeEverySixtyFourBitValueAndValuesMayNotBeEmpty) {
    const struct {
        std::vector<std::string> args;
        int status;
        const char* said;
    } cases[] = {
        {{"--seed", "18446744073709551615"}, 0, ""},
        {{"--seed", "9223372036854775808"}, 0, ""},
        {{"--seed", "18446744073709551616"}, 2, "--seed needs a whole number"},
        {{"--seed", "-1"}, 2, "--seed needs a whole number"},
        {{"--scene", ""}, 2, "--scene needs a value"},
        {{"--frames", "-3"}, 2, "--frames needs a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " '" + c.args[1] + "'");
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--headless", "--frames", "2"});
        const Outcome r = Game(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
}

TEST_F(CommandLineTest, WhatTheGameEchoesCarriesNoControlCharacters) {
    auto raw = [](const std::string& text) {
        return std::any_of(text.begin(), text.end(), [](char c) { return (c >= 0 && c < 0x20 && c != '\n') || c == 0x7f; });
    };
    const Outcome unknown = Game({"--headless", "--scene", "\x1b[2J\rNoSuchScene\x07"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_FALSE(raw(unknown.out)) << unknown.out;
    EXPECT_FALSE(raw(unknown.err)) << unknown.err;
    EXPECT_NE(unknown.out.find("scene=\\x1b[2J\\x0dNoSuchScene\\x07"), std::string::npos) << unknown.out;
    const Outcome option = Game({"--\x1b]0;title\x07"});
    EXPECT_EQ(option.status, 2);
    EXPECT_FALSE(raw(option.err)) << option.err;
}

// The store is held locked by another program for the whole run: the game plays on, says so on its
// summary line and fails; free, the same run saves and succeeds.
TEST_F(CommandLineTest, ARunThatCouldNotSaveItsProgressSaysSoAndFails) {
    const std::vector<std::string> run = {"--headless", "--scene", "Level_1", "--frames", "30"};
    ASSERT_EQ(Game({"--headless", "--frames", "1"}).status, 0);  // makes the store
    const fs::path db = dir_ / "data" / "prefs.db";
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const Outcome locked = Game(run);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(locked.status, 3) << locked.err;
    EXPECT_NE(locked.out.find(" saved=no"), std::string::npos) << locked.out;

    const Outcome free = Game(run);
    EXPECT_EQ(free.status, 0) << free.err;
    EXPECT_EQ(free.out.find("saved="), std::string::npos) << free.out;
}

// Installed (the program in games/, the content in share/games/quendral/) or moved with a content
// folder beside it, the game plays the content it finds there: a scene only that copy holds.
TEST_F(CommandLineTest, AnInstalledOrMovedGamePlaysTheContentBesideIt) {
    const fs::path built = fs::path(QUENDRAL_TEST_BINARY_DIR) / "quendral";
    const struct {
        const char* program;
        const char* content;
    } layouts[] = {{"usr/games/quendral", "usr/share/games/quendral"}, {"moved/quendral", "moved/content"}};
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.content);
        const fs::path program = dir_ / layout.program, content = dir_ / layout.content;
        fs::create_directories(program.parent_path());
        fs::create_directories(content.parent_path());
        std::error_code ec;
        fs::create_hard_link(built, program, ec);
        if (ec) fs::copy_file(built, program);
        fs::copy(rt::ContentPath::DefaultDir(), content, fs::copy_options::recursive);
        std::ofstream(content / "scenes" / "OnlyHere.json") << R"({"objects": [{"name": "Marker"}]})";
        const Outcome r = Game({"--headless", "--scene", "OnlyHere", "--frames", "3"}, false, program);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("scene=OnlyHere frames=3"), std::string::npos) << r.out << r.err;
        fs::remove_all(dir_ / fs::path(layout.program).begin()->string());
    }
}

// A small disk of the test's own (a tmpfs), holding a store with a player's progress. Mounting
// needs root with the right to mount; elsewhere the tests that use it are skipped.
class SmallDisk {
public:
    explicit SmallDisk(fs::path at) : at_(std::move(at)) {
        fs::create_directories(at_);
        mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=512k") == 0;
        if (!mounted_) return;
        fs::create_directories(at_ / "data");
        rt::PrefStore store((at_ / "data" / "prefs.db").string());
        rt::Prefs::Batch batch(store);
        store.SetFloat("WALLET_MONEY", 440.f);
        store.SetFloat("INGAME_COLLECTED_MONEY", 440.f);
        store.SetInt("Level2", 1);
        store.SetString("CHARACTER_NAME", "Ada");
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    fs::path data() const { return at_ / "data"; }
    // Writes a filler file until the disk refuses more.
    void Fill() const {
        std::FILE* f = std::fopen((at_ / "filler").c_str(), "wb");
        static const std::vector<char> block(4096, 'x');
        while (f && std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {}
        if (f) std::fclose(f);
    }
    void Free() const { fs::remove(at_ / "filler"); }
    bool MakeReadOnly() const {
        return ::mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    // What the store on the disk holds, read as the next start reads it; empty when it is not sound.
    std::string Saved() const {
        sqlite3* db = nullptr;
        std::string held;
        const std::string uri = "file:" + (data() / "prefs.db").string() + "?immutable=1";
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            sqlite3_exec(db, "PRAGMA integrity_check", [](void* out, int, char** v, char**) {
                    if (std::string(v[0]) != "ok") static_cast<std::string*>(out)->assign("damaged:");
                    return 0;
                }, &held, nullptr);
            sqlite3_exec(db, "SELECT key || '=' || value FROM prefs WHERE key IN ('WALLET_MONEY', "
                             "'INGAME_COLLECTED_MONEY', 'Level2', 'CHARACTER_NAME') ORDER BY key",
                         [](void* out, int, char** v, char**) {
                             *static_cast<std::string*>(out) += std::string(v[0]) + " ";
                             return 0;
                         }, &held, nullptr);
        }
        sqlite3_close(db);
        return held;
    }

private:
    fs::path at_;
    bool mounted_ = false;
};

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The disk fills up before the run: the level plays to its end from memory, the run says once that
// it plays on from memory and fails as unsaved, and what was saved before is there and sound; with
// room again, the next run saves.
TEST_F(CommandLineTest, OnAFullDiskTheGamePlaysOnSaysSoOnceAndLosesNothingSaved) {
    SmallDisk disk(dir_ / "disk");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root with the right to mount)";
    const std::string saved = disk.Saved();
    ASSERT_EQ(saved, "CHARACTER_NAME=Ada INGAME_COLLECTED_MONEY=440.0 Level2=1 WALLET_MONEY=440.0 ");
    const std::vector<std::string> run = {"--headless", "--scene", "Level_1", "--frames", "60", "--data-dir",
                                          disk.data().string()};
    disk.Fill();
    const Outcome full = Game(run);
    EXPECT_EQ(full.status, 3) << full.err;
    EXPECT_NE(full.out.find("scene=Level_1 frames=60 outcome=frames"), std::string::npos) << full.out;
    EXPECT_NE(full.out.find(" saved=no"), std::string::npos) << full.out;
    EXPECT_EQ(Count(full.err, "playing on from memory"), 1) << full.err;
    EXPECT_EQ(disk.Saved(), saved);

    disk.Free();
    const Outcome roomy = Game(run);
    EXPECT_EQ(roomy.status, 0) << roomy.err;
    EXPECT_EQ(disk.Saved(), saved);
}

// The data folder is on a disk mounted read-only: the game plays from the saved progress, says once
// that it plays on from memory, fails as unsaved and leaves the file as it was.
TEST_F(CommandLineTest, OnAReadOnlyDataFolderTheGamePlaysOnSaysSoOnceAndLosesNothingSaved) {
    SmallDisk disk(dir_ / "disk");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root with the right to mount)";
    const std::string saved = disk.Saved();
    const std::string bytes = ReadFile(disk.data() / "prefs.db");
    ASSERT_TRUE(disk.MakeReadOnly());
    const Outcome r = Game({"--headless", "--scene", "Level_1", "--frames", "60", "--data-dir", disk.data().string()});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.out.find("scene=Level_1 frames=60 outcome=frames"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" saved=no"), std::string::npos) << r.out;
    EXPECT_EQ(Count(r.err, "playing on from memory"), 1) << r.err;
    EXPECT_EQ(disk.Saved(), saved);
    EXPECT_EQ(ReadFile(disk.data() / "prefs.db"), bytes);
}

}  // namespace
