// The text table: a text in the chosen language, English where that language lacks it, the key
// itself (logged once) for a text nobody wrote, figures put into their places, and a bad file
// refused without taking the game down. The content's own table holds every key its scenes name.
#include "runtime/data/StringTable.h"

#include "ContentFolder.h"
#include "runtime/data/ContentPath.h"
#include "runtime/log/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace {

class StringTableTest : public ::testing::Test {
protected:
    ~StringTableTest() override {
        rt::StringTable::SetLanguage("en");
        rt::StringTable::Load(rt::ContentPath::DefaultDir(), "texts.json");
    }
    ContentFolder folder;
};

TEST_F(StringTableTest, TheChosenLanguageWithEnglishBehindIt) {
    folder.Write("texts.json", R"({
      // a comment is allowed
      "languages": {"en": "English", "de": "Deutsch"},
      "texts": {"a": {"en": "Paused", "de": "Pause"}, "b": {"en": "{0} of {1}, {0}!"}}})");
    ASSERT_TRUE(rt::StringTable::Load(folder.dir(), "texts.json"));
    ASSERT_EQ(rt::StringTable::Languages().size(), 2u);
    EXPECT_EQ(rt::StringTable::Languages()[1].second, "Deutsch") << "in the file's order";
    const int before = rt::StringTable::revision();
    rt::StringTable::SetLanguage("de");
    EXPECT_GT(rt::StringTable::revision(), before) << "shown texts learn of the change";
    EXPECT_EQ(rt::StringTable::Get("a"), "Pause");
    EXPECT_EQ(rt::StringTable::Format("b", {"3", "5"}), "3 of 5, 3!") << "English where German has none";
    rt::LogCapture log;
    EXPECT_EQ(rt::StringTable::Get("missing.key"), "missing.key");
    EXPECT_EQ(rt::StringTable::Get("missing.key"), "missing.key");
    EXPECT_EQ(log.CountErrors("Texts: no text \"missing.key\""), 1);
    rt::StringTable::SetLanguage("xx");
    EXPECT_EQ(rt::StringTable::language(), "en");
}

TEST_F(StringTableTest, ABadFileLeavesAnEmptyTableAndALogLine) {
    folder.Write("texts.json", R"({"languages": ["en"], "texts": 3})");
    rt::LogCapture log;
    EXPECT_FALSE(rt::StringTable::Load(folder.dir(), "texts.json"));
    EXPECT_TRUE(log.Contains("needs a \"languages\" and a \"texts\" object"));
    EXPECT_EQ(rt::StringTable::Get("title.name"), "title.name");
}

// Every key a scene or template names (LocalizedText) has an English text.
TEST_F(StringTableTest, EveryKeyTheContentNamesHasItsText) {
    ASSERT_TRUE(rt::StringTable::Load(rt::ContentPath::DefaultDir(), "texts.json"));
    // A label of its own, or a template's label keyed by an override.
    const std::regex key(R"re((?:"type": "LocalizedText",\s*|#LocalizedText": \{)"key": "([^"]+)")re");
    int found = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(rt::ContentPath::DefaultDir())) {
        if (entry.path().extension() != ".json") continue;
        std::string text, error;
        const std::string rel = std::filesystem::relative(entry.path(), rt::ContentPath::DefaultDir()).string();
        ASSERT_TRUE(rt::ContentPath::ReadText(rt::ContentPath::DefaultDir(), rel, text, error)) << error;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), key); it != std::sregex_iterator(); ++it) {
            ++found;
            EXPECT_TRUE(rt::StringTable::Has((*it)[1].str())) << rel << ": " << (*it)[1].str();
        }
    }
    EXPECT_GT(found, 100);
}

}  // namespace
