// Settings from a file, overridden by the environment, and sound defaults for bad files.
#include "runtime/platform/Settings.h"

#include "runtime/log/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Writes small JSON files, loads them into the static Settings and checks what Get returns, with
// one environment variable laid over the file. Loaded values and the variable both outlast a test,
// so the destructor unsets the variable and loads the default file again before deleting the
// folder.
class SettingsTest : public ::testing::Test {
protected:
    ~SettingsTest() override {
        unsetenv("QUENDRAL_SETTING_SERVICE_ID");
        rt::Settings::Load(rt::Settings::DefaultFile());
        fs::remove_all(dir);
    }
    fs::path Write(const std::string& text) {
        fs::create_directories(dir);
        const fs::path file = dir / "settings.json";
        // The temporary stream closes at the end of this statement, so the text is on the file
        // before Load opens it.
        std::ofstream(file) << text;
        return file;
    }

    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("quendral-settings-" + std::to_string(::getpid()));
};

TEST_F(SettingsTest, FileValuesThenEnvironmentOverrides) {
    rt::Settings::Load(Write(R"({ // the service's names
        "service_id": "from-file", "other.key": "x" })"));
    EXPECT_EQ(rt::Settings::Get("service_id", "def"), "from-file");
    EXPECT_EQ(rt::Settings::Get("missing", "def"), "def");
    // Set after Load and still seen, so Get must consult the environment when it is called.
    setenv("QUENDRAL_SETTING_SERVICE_ID", "from-env", 1);
    EXPECT_EQ(rt::Settings::Get("service_id", "def"), "from-env");
    setenv("QUENDRAL_SETTING_SERVICE_ID", "", 1);
    EXPECT_EQ(rt::Settings::Get("service_id", "def"), "from-file") << "an empty variable is unset";
    // Letters become capitals; the dot and the hyphen both become underscores.
    EXPECT_EQ(rt::Settings::EnvName("other.key-2"), "QUENDRAL_SETTING_OTHER_KEY_2");
}

TEST_F(SettingsTest, BadFilesGiveDefaultsWithOneErrorLine) {
    const struct {
        const char* text;
        const char* fragment;
    } cases[] = {
        {"{ \"service_id\": ", "is not a JSON object"},
        {"[\"service_id\"]", "is not a JSON object"},
        {"{ \"service_id\": 7 }", "\"service_id\" is not a text"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, so the count of one line below covers this load alone.
        rt::LogCapture log;
        rt::Settings::Load(Write(c.text));
        // The previous case's load must leave nothing behind either: a bad file yields the
        // caller's default.
        EXPECT_EQ(rt::Settings::Get("service_id", "def"), "def") << c.text;
        ASSERT_EQ(log.Lines().size(), 1u) << c.text;
        EXPECT_EQ(log.Lines()[0].level, rt::LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find(c.fragment), std::string::npos) << log.Lines()[0].text;
    }
    rt::LogCapture log;
    rt::Settings::Load(dir / "absent.json");
    EXPECT_EQ(rt::Settings::Get("service_id", "def"), "def");
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, rt::LogLevel::Error) << "no file is not an error";
}

}  // namespace
