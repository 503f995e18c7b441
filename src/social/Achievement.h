// An achievement: its title, the preference key of its earned flag, its number and the platform game
// service's identifier for it; and the catalogue of the game's thirteen achievements.
#pragma once

#include <string>
#include <string_view>

// The catalogue's numbers, as the records' `id` texts "0" to "12".
enum class AchievementNumber : int {
    DragonSlayer = 0,
    CampaignModeBeated = 1,
    TenThousandInBank = 2,
    OneHundredThousandInBank = 3,
    TwoHundredThousandInTotal = 4,
    FiveHundredThousandInTotal = 5,
    AllCustomizablesPurchased = 6,
    AllSkillsPurchased = 7,
    ThreeHundredFeet = 8,
    EightHundredFeet = 9,
    DragonSlayer2 = 10,
    DragonSlayer3 = 11,
    NineThousandFeet = 12,
};

class Achievement {
public:
    static constexpr int CatalogueSize = 13;

    std::string achievementText;
    std::string playerPrefsID;
    std::string id;
    std::string androidId;
    bool activated = false;

    Achievement(std::string achievementText, std::string playerPrefsID, std::string id, std::string androidId);
    // The catalogue's record, with its identifier from the setting SettingKey(its key).
    static Achievement FromCatalogue(AchievementNumber number);
    // "achievement_" and the preference key in lower case: "achievement_10000_in_bank".
    static std::string SettingKey(std::string_view playerPrefsID);

    // The hook of an earned achievement. Called in every frame its condition holds: it reads the stored
    // flag and, with no game service on this platform, logs once per record what it would report and
    // keeps the achievement in this device's own list (under ReachedKey, never the flag itself).
    void ActivateAchievement();
    // The key of this device's own record that an achievement was reached: "REACHED_" and its key.
    static std::string ReachedKey(std::string_view playerPrefsID);
    // Whether the catalogue's achievement counts as earned: stored as won, or reached on this device.
    static bool IsEarned(AchievementNumber number);
    const std::string& GetAchievementText() const { return achievementText; }
    // True when stored as earned; otherwise false on the first call on this record, true after.
    bool AlreadyActivated();
    // The game service's report that unlocking `achievementId` failed: for this record's identifier,
    // clears the stored flag and logs the error; for any other, nothing.
    void unlockAchievementFailedEvent(const std::string& achievementId, const std::string& error);

private:
    bool reported_ = false;
};
