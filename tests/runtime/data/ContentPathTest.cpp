// Where the content is found: the environment's folder as given, then a content folder beside the
// program, then the installed place relative to it, then the source tree; a place counts only when it
// holds the scene index.
#include "runtime/data/ContentPath.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class ContentPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quendral-content-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }

    // A content folder at `relative`, with or without its scene index.
    std::string Content(const std::string& relative, bool withIndex = true) const {
        const fs::path dir = root_ / relative;
        fs::create_directories(dir / "scenes");
        if (withIndex) std::ofstream(dir / "scenes" / "index.json") << "[\"Splash\"]";
        return dir.string();
    }

    fs::path root_;
};

TEST_F(ContentPathTest, PlacesAreTriedInOrderAndCountOnlyWithTheirSceneIndex) {
    const std::string program = (root_ / "usr" / "games").string();
    fs::create_directories(program);
    const std::string installed = Content("usr/share/games/quendral");
    const std::string beside = (fs::path(program) / "content").string();
    const std::string source = Content("src/content");
    const std::string relative = "../share/games/quendral";
    const rt::ContentPath::Search all{"", program, relative, source};

    EXPECT_EQ(rt::ContentPath::Find(all), installed) << "installed beats the source tree";
    EXPECT_EQ(rt::ContentPath::Find({"/some/where/", program, relative, source}), "/some/where")
        << "the environment is taken as it is, whether or not it holds content";
    EXPECT_EQ(rt::ContentPath::Find({"", "", relative, source}), source) << "program unknown";
    EXPECT_EQ(rt::ContentPath::Find({"", program, "", source}), source) << "no installed place built in";

    Content("usr/games/content", false);
    EXPECT_EQ(rt::ContentPath::Find(all), installed) << "a content folder without its index does not count";
    Content("usr/games/content");
    EXPECT_EQ(rt::ContentPath::Find(all), beside) << "a content folder beside the program comes first";

    fs::remove_all(root_ / "usr");
    EXPECT_EQ(rt::ContentPath::Find(all), source) << "a build run from its folder";
    fs::remove_all(root_ / "src");
    EXPECT_EQ(rt::ContentPath::Find(all), source) << "nothing found: the last place is named in errors";
    EXPECT_EQ(rt::ContentPath::Find({"", program, relative, ""}), (root_ / "usr/share/games/quendral").string());
    EXPECT_EQ(rt::ContentPath::Find({}), "content");
}

}  // namespace
