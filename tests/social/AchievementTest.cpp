// The achievement catalogue, the activation hook (which leaves the won flag alone and keeps the
// device's own record), and the failure handler.
#include "social/Achievement.h"

#include "core/ConstStrings.h"
#include "runtime/log/Log.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>

namespace {

// Checks achievement records without an engine: building them from the catalogue, activating them
// and handling a failed report. Two stored values matter here: the won flag under the record's own
// key, and a REACHED_ entry that activation writes on the device. Either one makes an achievement
// count as earned, but the won flag is what keeps a new record from reporting. Each test installs
// its own in-memory store, so such values do not carry over.
class AchievementTest : public ::testing::Test {
protected:
    AchievementTest() { rt::Prefs::Install(store.get()); }
    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
};

TEST_F(AchievementTest, CatalogueHoldsTheThirteenRecords) {
    const struct {
        AchievementNumber number;
        const char* key;
        const char* text;
    } rows[] = {
        {AchievementNumber::DragonSlayer, "DRAGON_SLAYER", "Dragon Slayer"},
        {AchievementNumber::CampaignModeBeated, "CAMPAIGN_MODE_BEATED", "CampaignModeBeated"},
        {AchievementNumber::TenThousandInBank, "10000_IN_BANK", "10000 Gold Deposited in Bank"},
        {AchievementNumber::OneHundredThousandInBank, "100000_IN_BANK", "100000 Gold Deposited in Bank"},
        {AchievementNumber::TwoHundredThousandInTotal, "200000_IN_TOTAL", "200000 Gold gathered"},
        {AchievementNumber::FiveHundredThousandInTotal, "500000_IN_TOTAL", "500000 Gold gathered"},
        {AchievementNumber::AllCustomizablesPurchased, "ALL_CUSTOMIZABLES_PURCHASED", "All Customizables Purchased"},
        {AchievementNumber::AllSkillsPurchased, "ALL_SKILLS_PURCHASED", "All Skills Purchased"},
        {AchievementNumber::ThreeHundredFeet, "ENDLESSMODE_300FT", "300 feet achieved"},
        {AchievementNumber::EightHundredFeet, "ENDLESSMODE_800FT", "800 feet achieved"},
        {AchievementNumber::DragonSlayer2, "DRAGON_SLAYER2", "Dragon Slayer2"},
        {AchievementNumber::DragonSlayer3, "DRAGON_SLAYER3", "Dragon Slayer3"},
        {AchievementNumber::NineThousandFeet, "ENDLESSMODE_9000FT", "9000 feet achieved"},
    };
    // Stops the build when the catalogue's size changes without a matching row here.
    static_assert(std::size(rows) == Achievement::CatalogueSize);
    // A set drops duplicates, so two records sharing an identifier would leave fewer than 13
    // entries and fail the size check below.
    std::set<std::string> identifiers;
    for (const auto& row : rows) {
        const Achievement a = Achievement::FromCatalogue(row.number);
        // The record's id is the enumerator's numeric value as text, so renumbering the enum
        // changes the ids.
        EXPECT_EQ(a.id, std::to_string(static_cast<int>(row.number)));
        EXPECT_EQ(a.playerPrefsID, row.key);
        EXPECT_EQ(a.GetAchievementText(), row.text);
        EXPECT_FALSE(a.activated);
        EXPECT_FALSE(a.androidId.empty()) << row.key << ": content/settings.json lacks " << Achievement::SettingKey(row.key);
        identifiers.insert(a.androidId);
    }
    EXPECT_EQ(identifiers.size(), std::size(rows)) << "each achievement has its own identifier";
}

TEST_F(AchievementTest, IdentifierCanComeFromTheEnvironment) {
    EXPECT_EQ(Achievement::SettingKey("ENDLESSMODE_300FT"), "achievement_endlessmode_300ft");
    // The variable's name is a fixed prefix followed by the setting key in upper case. The final 1
    // makes setenv replace a value that is already set.
    setenv("QUENDRAL_SETTING_ACHIEVEMENT_ENDLESSMODE_300FT", "svc-300", 1);
    const Achievement a = Achievement::FromCatalogue(AchievementNumber::ThreeHundredFeet);
    // Removed before the check, so a failing expectation cannot leave it set for later tests. The
    // record still holds the value because it was read when the record was built.
    unsetenv("QUENDRAL_SETTING_ACHIEVEMENT_ENDLESSMODE_300FT");
    EXPECT_EQ(a.androidId, "svc-300");
}

TEST_F(AchievementTest, ActivationLeavesTheWonFlagAndKeepsItInTheDevicesListOnce) {
    rt::LogCapture log;
    Achievement a = Achievement::FromCatalogue(AchievementNumber::TenThousandInBank);
    EXPECT_FALSE(Achievement::IsEarned(AchievementNumber::TenThousandInBank));
    // Stands for a caller that activates on every frame; the single log line checked below shows
    // that repeats are silent.
    for (int frame = 0; frame < 10; ++frame) a.ActivateAchievement();
    EXPECT_FALSE(rt::Prefs::HasKey(ConstStrings::AchievementTenThousandInBank));
    // Getting the fallback of -7 back confirms that nothing, not even a zero, was stored under the
    // won key.
    EXPECT_EQ(store->GetInt(ConstStrings::AchievementTenThousandInBank, -7), -7);
    // The device's own entry is the record's key with REACHED_ in front, here for 10000_IN_BANK.
    EXPECT_EQ(rt::Prefs::GetInt("REACHED_10000_IN_BANK"), 1);
    EXPECT_TRUE(Achievement::IsEarned(AchievementNumber::TenThousandInBank));
    EXPECT_FALSE(Achievement::IsEarned(AchievementNumber::OneHundredThousandInBank));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("10000 Gold Deposited in Bank"), std::string::npos);
    EXPECT_NE(log.Lines()[0].text.find(a.androidId), std::string::npos);

    // The other source of silence: a won flag already in the store stops even a record that has
    // never been activated. The log therefore stays at the one line from above.
    rt::Prefs::SetInt(ConstStrings::AchievementDragonSlayer, 1);
    Achievement earned = Achievement::FromCatalogue(AchievementNumber::DragonSlayer);
    earned.ActivateAchievement();
    EXPECT_EQ(log.Lines().size(), 1u) << "an achievement stored as won is not reported again";
}

TEST_F(AchievementTest, AlreadyActivatedIsFalseOnceThenTrue) {
    Achievement fresh("t", "SOME_KEY", "0", "svc");
    // The query changes state: the first call answers false and sets the activated flag, so the
    // same question asked again answers true. Call it once per decision and keep the result.
    EXPECT_FALSE(fresh.AlreadyActivated());
    EXPECT_TRUE(fresh.activated);
    EXPECT_TRUE(fresh.AlreadyActivated());
    EXPECT_TRUE(fresh.AlreadyActivated());

    // A stored won flag makes the very first answer true.
    rt::Prefs::SetInt("WON_KEY", 1);
    Achievement won("t", "WON_KEY", "1", "svc");
    EXPECT_TRUE(won.AlreadyActivated());
    // The calls on the first record changed its flag in memory and wrote nothing to the store.
    EXPECT_FALSE(rt::Prefs::HasKey("SOME_KEY"));
}

TEST_F(AchievementTest, FailureReportTouchesOnlyItsOwnAchievement) {
    rt::Prefs::SetInt("KEY_A", 1);
    Achievement a("A", "KEY_A", "0", "svc-a");
    rt::LogCapture log;
    // The failure names another record's identifier, so this record must neither clear its flag
    // nor log.
    a.unlockAchievementFailedEvent("svc-b", "network");
    EXPECT_EQ(rt::Prefs::GetInt("KEY_A"), 1);
    EXPECT_TRUE(log.Lines().empty());

    a.unlockAchievementFailedEvent("svc-a", "network\ndown");
    // The fallback of -1 tells a stored 0 from a missing key: the failure writes 0 and does not
    // delete the entry.
    EXPECT_EQ(rt::Prefs::GetInt("KEY_A", -1), 0);
    // The line break in the error text becomes a space, which keeps the report on one log line.
    EXPECT_EQ(log.Count("unlockAchievementFailedEvent. achievementId: svc-a, error: network down"), 1);

    Achievement unnamed("U", "KEY_U", "1", "");
    rt::Prefs::SetInt("KEY_U", 1);
    unnamed.unlockAchievementFailedEvent("", "x");
    EXPECT_EQ(rt::Prefs::GetInt("KEY_U"), 1) << "no identifier, no report about it";
}

TEST_F(AchievementTest, AFailedReportIsReportedAgainWhenNextReached) {
    Achievement a("A", "KEY_A", "0", "svc-a");
    rt::LogCapture log;
    a.ActivateAchievement();
    a.unlockAchievementFailedEvent("svc-a", "busy");
    a.ActivateAchievement();
    a.ActivateAchievement();
    int reports = 0;
    for (const auto& line : log.Lines()) reports += line.text.find("reached") != std::string::npos;
    // The first activation reports, the failure clears that state, the second activation reports
    // again and the third is silent, which makes two.
    EXPECT_EQ(reports, 2);
}

}  // namespace
