// Achievement records, their catalogue and the activation hook.
#include "social/Achievement.h"

#include "core/ConstStrings.h"
#include "core/StoredValues.h"
#include "runtime/log/Log.h"
#include "runtime/platform/Settings.h"
#include "runtime/prefs/Prefs.h"

#include <array>
#include <utility>

namespace {

// Builds achievement records from a fixed table and turns a reached condition into one log line
// per record. FromCatalogue joins a table row with the service identifier read from the settings
// under SettingKey. Earned state is stored under playerPrefsID and outlives the record, while
// reported_ and activated live in the record alone, so a newly built one starts with both unset.
// unlockAchievementFailedEvent resets the reporting half of that state.
struct Entry {
    const char* key;
    const char* text;
};

// Indexed by AchievementNumber.
constexpr std::array<Entry, Achievement::CatalogueSize> kCatalogue = {{
    {ConstStrings::AchievementDragonSlayer, "Dragon Slayer"},
    {ConstStrings::AchievementBeatCapaignMode, "CampaignModeBeated"},
    {ConstStrings::AchievementTenThousandInBank, "10000 Gold Deposited in Bank"},
    {ConstStrings::AchievementOneHundredThousandInBank, "100000 Gold Deposited in Bank"},
    {ConstStrings::AchievementTwoHundredThousandInTotal, "200000 Gold gathered"},
    {ConstStrings::AchievementFiveHundredThousandInTotal, "500000 Gold gathered"},
    {ConstStrings::AchievementAllCustomizablePurchased, "All Customizables Purchased"},
    {ConstStrings::AchievementAllSkillsPurchased, "All Skills Purchased"},
    {ConstStrings::AchievementThreeHundredFeet, "300 feet achieved"},
    {ConstStrings::AchievementEightHundredFeet, "800 feet achieved"},
    {ConstStrings::AchievementDragonSlayer2, "Dragon Slayer2"},
    {ConstStrings::AchievementDragonSlayer3, "Dragon Slayer3"},
    {ConstStrings::AchievementNineThousandFeet, "9000 feet achieved"},
}};

// Texts from the game service go into one log line.
std::string OneLine(std::string_view text) {
    // Each control character becomes one space, so "a\r\nb" comes out as "a", two spaces, "b". The
    // cast keeps bytes from 0x80 up, such as UTF-8 sequences, from comparing as negative where
    // char is signed and being blanked too.
    std::string out;
    for (char c : text) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? ' ' : c;
    return out;
}

}  // namespace

Achievement::Achievement(std::string achievementText, std::string playerPrefsID, std::string id,
                         std::string androidId)
    : achievementText(std::move(achievementText)),
      playerPrefsID(std::move(playerPrefsID)),
      id(std::move(id)),
      androidId(std::move(androidId)) {}

// The number is both the table index and, in decimal, the record's id: DragonSlayer2 is 10, giving
// id "10" and the text "Dragon Slayer2". A number outside 0 to 12, negative ones included after
// the cast, makes at() throw std::out_of_range.
Achievement Achievement::FromCatalogue(AchievementNumber number) {
    const int n = static_cast<int>(number);
    const Entry& e = kCatalogue.at(static_cast<size_t>(n));
    return Achievement(e.text, e.key, std::to_string(n), rt::Settings::Get(SettingKey(e.key)));
}

// Lowers only A to Z by arithmetic, so the key does not depend on the locale; digits, underscores
// and other bytes pass through unchanged.
std::string Achievement::SettingKey(std::string_view playerPrefsID) {
    std::string key = "achievement_";
    for (char c : playerPrefsID) key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return key;
}

// Fit for calling every frame: a stored 1 or an earlier report from this record ends the call
// before anything is logged.
void Achievement::ActivateAchievement() {
    const bool earned = StoredValues::GetInt(playerPrefsID, 0) == 1;
    if (earned || reported_) return;
    reported_ = true;
    rt::Log::Info("Achievement " + id + " \"" + achievementText + "\" (" + playerPrefsID +
                  ") reached; no game service on this platform to report it to as '" + androidId + "'");
}

bool Achievement::AlreadyActivated() {
    // Checked before the record's own memory, so a stored 1 gives true even on the first call.
    if (StoredValues::GetInt(playerPrefsID, 0) == 1) {
        activated = true;
        return true;
    }
    if (!activated) {
        activated = true;
        return false;
    }
    return true;
}

void Achievement::unlockAchievementFailedEvent(const std::string& achievementId, const std::string& error) {
    // A record without an identifier is not known to the service, so no report can be about it.
    if (androidId.empty() || achievementId != androidId) return;
    rt::Prefs::SetInt(playerPrefsID, 0);
    reported_ = false;  // the service did not take it: report again when next reached
    rt::Log::Error("unlockAchievementFailedEvent. achievementId: " + OneLine(achievementId) +
                   ", error: " + OneLine(error));
}
