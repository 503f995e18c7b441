// The game run as a player or a script runs it: outputs that cannot be written stop it before its
// first frame, progress that cannot be saved makes it fail, the command line takes any 64-bit seed
// and no empty value, nothing it echoes carries control characters, and an installed or moved game
// plays the content beside it.
#include "runtime/data/ContentPath.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

}  // namespace
