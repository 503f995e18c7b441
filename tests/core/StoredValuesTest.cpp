// Saved values read by the rules of their keys: whatever the store holds, a reader gets a sound
// value, and the repair is stored and logged once.
#include "core/StoredValues.h"

#include "core/ConstStrings.h"
#include "runtime/log/Log.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using StoredValues::Kind;

// Every key of the saved state, spelled as the game writes it.
std::vector<std::string> AllKeys() {
    // The list is kept by hand, so a new key is tested only once it is added here. Keys made from
    // a prefix are represented by one example each.
    std::vector<std::string> keys = {
        ConstStrings::LastSaveInterval, ConstStrings::BankMoney, ConstStrings::InGameCollectedCoins,
        ConstStrings::WalletMoney, ConstStrings::CharacterGender, ConstStrings::CharacterName,
        ConstStrings::AscendPotionPrice, ConstStrings::CurrentAttackLevel, ConstStrings::CurrDashLevel,
        ConstStrings::DashEnabled, ConstStrings::Life, ConstStrings::FirstTimeAttack, ConstStrings::FirstTimeDashing,
        ConstStrings::HAS_POSTED_FACEBOOK, ConstStrings::ShirtColorPref, ConstStrings::PantsColorPref,
        ConstStrings::CapeColorPref, ConstStrings::ShoesColorPref, ConstStrings::ShirtColorGameObject,
        ConstStrings::PantsColorGameObject, ConstStrings::CapeColorGameObject, ConstStrings::ShoesColorGameObject,
        ConstStrings::HatColorPref, ConstStrings::CurrOutFitName, ConstStrings::CurrOutFitGameObject,
        ConstStrings::CurrHatIndex, ConstStrings::CurrSkinIndex, ConstStrings::ItemsPurchased,
        ConstStrings::AchievementFirstBossDefeated, ConstStrings::AchievementBeatCapaignMode,
        ConstStrings::AchievementTenThousandInBank, ConstStrings::AchievementOneHundredThousandInBank,
        ConstStrings::AchievementTwoHundredThousandInTotal, ConstStrings::AchievementFiveHundredThousandInTotal,
        ConstStrings::AchievementFirstPlaceInFortune, ConstStrings::AchievementFirstPlaceInCourage,
        ConstStrings::AchievementAllCustomizablePurchased, ConstStrings::AchievementAllSkillsPurchased,
        ConstStrings::AchievementThreeHundredFeet, ConstStrings::AchievementEightHundredFeet,
        ConstStrings::AchievementNineThousandFeet, ConstStrings::AchievementDragonSlayer,
        ConstStrings::AchievementDragonSlayer2, ConstStrings::AchievementDragonSlayer3,
        ConstStrings::FortuneLeaderboardScore, "StoryModeCompleted", "ShowFacebookPopUp", "did",
        std::string(ConstStrings::OwnsClothesPrefix) + "Knight", std::string(ConstStrings::OwnsHatPrefix) + "3",
    };
    for (int level = 1; level <= 16; ++level) keys.push_back("Level" + std::to_string(level));
    return keys;
}

// A value to plant under any key. put writes it in the value's own kind, whatever kind the key's
// rule expects, so mismatched kinds are covered along with bad ranges.
struct Hostile {
    const char* name;
    std::function<void(const std::string&)> put;
};

std::vector<Hostile> HostileValues() {
    // Each helper returns a function that holds its value by copy, because that function is called
    // long after the helper has returned.
    auto f = [](float v) { return [v](const std::string& k) { rt::Prefs::SetFloat(k, v); }; };
    auto i = [](int v) { return [v](const std::string& k) { rt::Prefs::SetInt(k, v); }; };
    auto t = [](std::string v) { return [v](const std::string& k) { rt::Prefs::SetString(k, v); }; };
    return {
        {"NaN", f(std::numeric_limits<float>::quiet_NaN())},
        {"+inf", f(std::numeric_limits<float>::infinity())},
        {"-inf", f(-std::numeric_limits<float>::infinity())},
        {"huge", f(3e38f)},
        {"-huge", f(-3e38f)},
        {"-1.5", f(-1.5f)},
        {"INT_MIN", i(INT_MIN)},
        {"INT_MAX", i(INT_MAX)},
        {"-1", i(-1)},
        {"empty text", t("")},
        {"1 MiB of text", t(std::string(1 << 20, 'x'))},
        {"1 MiB of two-byte characters", t([] {
             // 2 to the power of 19 characters of two bytes each make 1 MiB. Cutting such text at
             // an arbitrary byte can split a character, which the one-byte text before it cannot
             // show.
             std::string s;
             for (int n = 0; n < (1 << 19); ++n) s += "\xC3\xA9";
             return s;
         }())},
    };
}

// What the key's reader gets, and whether it lies within the key's rule.
struct Read {
    std::string shown;
    bool sound = false;
    // Looks into the store when called, not when built, so it reports what the read left behind
    // there.
    std::function<bool()> sameAsStored;
};

Read ReadByRule(const std::string& key, const StoredValues::Rule& r) {
    switch (r.kind) {
        case Kind::Int: {
            // The rule's minimum serves as the default, so a value of another kind still reads as
            // something within the range.
            const int v = StoredValues::GetInt(key, static_cast<int>(r.min));
            // Prefs hands back the default when it has no integer under the key. Asking with 0 and
            // with 1 rules that out: a value equal to both answers can only have been stored.
            return {std::to_string(v), v >= r.min && v <= r.max, [key, v] { return rt::Prefs::GetInt(key, 0) == v && rt::Prefs::GetInt(key, 1) == v; }};
        }
        case Kind::Float: {
            // The finite check comes on top of the range, and NaN would also fail both
            // comparisons.
            const float v = StoredValues::GetFloat(key, 0.f);
            return {std::to_string(v), std::isfinite(v) && v >= r.min && v <= r.max,
                    [key, v] { return rt::Prefs::GetFloat(key, 0.f) == v && rt::Prefs::GetFloat(key, 1.f) == v; }};
        }
        case Kind::Text: {
            const std::string v = StoredValues::GetString(key, "");
            // Never a character cut in two: no continuation byte without its lead at the end.
            const bool whole = v.empty() || (static_cast<unsigned char>(v.back()) & 0xC0) != 0xC0;
            // maxLength counts bytes, not characters. The test for a whole character looks at the
            // last byte: 0xC3 & 0xC0 is 0xC0, a lead byte whose rest was cut off, while 0xA9 &
            // 0xC0 is 0x80 and passes.
            return {std::to_string(v.size()) + " bytes", v.size() <= r.maxLength && whole,
                    [key, v] { return rt::Prefs::GetString(key, "a") == v && rt::Prefs::GetString(key, "b") == v; }};
        }
    }
    // A kind outside the three gives a Read whose sound is false, so the test fails and does not
    // pass unnoticed.
    return {};
}

class StoredValuesTest : public ::testing::Test {
protected:
    // The store is a member with an initialiser, so it exists before this body runs. Prefs is
    // given a plain pointer, and the fixture stays the owner.
    StoredValuesTest() { rt::Prefs::Install(store.get()); }
    // Takes the pointer back before the members are destroyed, so Prefs is not left pointing at a
    // dead store.
    ~StoredValuesTest() override { rt::Prefs::Install(nullptr); }
    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
};

TEST_F(StoredValuesTest, EveryKeyReadsASoundValueWhateverTheStoreHolds) {
    const auto hostile = HostileValues();
    for (const std::string& key : AllKeys()) {
        const StoredValues::Rule* rule = StoredValues::RuleFor(key);
        ASSERT_NE(rule, nullptr) << "no rule for " << key;
        for (const Hostile& h : hostile) {
            SCOPED_TRACE(key + " holding " + h.name);
            // Clears the value planted before, including any repair stored for it, so every
            // pairing starts from one entry.
            rt::Prefs::DeleteAll();
            h.put(key);
            rt::LogCapture log;
            // This first read does the repair. Everything checked below depends on it: the stored
            // value, the log line and the second read.
            const Read first = ReadByRule(key, *rule);
            EXPECT_TRUE(first.sound) << first.shown;
            EXPECT_TRUE(first.sameAsStored()) << "a repair is stored";
            const int logged = static_cast<int>(log.Lines().size());
            // At most one and not exactly one, since a planted value may already suit the key and
            // then needs no repair.
            EXPECT_LE(logged, 1);
            const Read again = ReadByRule(key, *rule);
            // Reading again must give the same result without another line. If the repair were not
            // stored, each read would mend and log afresh.
            EXPECT_EQ(again.shown, first.shown);
            EXPECT_EQ(static_cast<int>(log.Lines().size()), logged) << "logged once";
        }
    }
}

TEST_F(StoredValuesTest, AValueOutOfRangeBecomesTheNearestSoundOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* key;
        float stored;
        float read;
    } amounts[] = {
        {ConstStrings::WalletMoney, nan, 0.f},        {ConstStrings::WalletMoney, inf, 9999999.f},
        {ConstStrings::WalletMoney, -3e38f, 0.f},     {ConstStrings::BankMoney, 12345678.f, 9999999.f},
        {ConstStrings::WalletMoney, 140.5f, 140.5f},  {ConstStrings::FortuneLeaderboardScore, 2e7f, 2e7f},
    };
    // NaN has no nearest neighbour and becomes 0, while infinity goes to the upper limit. The
    // leaderboard score of 2e7 stays although it is above the limit for money, so limits belong to
    // the key and not to the kind.
    for (const auto& c : amounts) {
        rt::Prefs::SetFloat(c.key, c.stored);
        EXPECT_EQ(StoredValues::GetFloat(c.key), c.read) << c.key << " " << c.stored;
    }
    const struct {
        const char* key;
        int stored;
        int read;
    } counts[] = {
        {ConstStrings::Life, -1, 0},          {ConstStrings::Life, INT_MIN, 0},      {ConstStrings::Life, 7, 3},
        {ConstStrings::Life, 2, 2},           {ConstStrings::AscendPotionPrice, 0, 1},
        {ConstStrings::CurrDashLevel, 0, 1},  {ConstStrings::CurrentAttackLevel, 9, 5}, {"Level3", 2, 1},
        {"ShowFacebookPopUp", 2, 2},          {ConstStrings::ItemsPurchased, INT_MAX, 1000},
    };
    // The default passed is 0, so the 1 read for a stored price of 0 comes from the key's lower
    // limit and not from the caller. Life shows both ends: -1 becomes 0, 7 becomes 3 and 2 is
    // kept.
    for (const auto& c : counts) {
        rt::Prefs::SetInt(c.key, c.stored);
        EXPECT_EQ(StoredValues::GetInt(c.key, 0), c.read) << c.key << " " << c.stored;
    }
    // Another kind reads as the reader's default; absent keys and keys without a rule are untouched.
    rt::Prefs::SetString(ConstStrings::Life, "3");
    // The text "3" is not parsed as a number, even though 3 would be a valid count.
    EXPECT_EQ(StoredValues::GetInt(ConstStrings::Life, 0), 0);
    rt::Prefs::DeleteAll();
    // For an absent key the caller's default comes back as it is, and the next line shows that
    // reading stores nothing.
    EXPECT_EQ(StoredValues::GetInt(ConstStrings::CurrentAttackLevel, -1), -1);
    EXPECT_FALSE(rt::Prefs::HasKey(ConstStrings::CurrentAttackLevel));
    rt::Prefs::SetInt("SOMETHING_ELSE", -5);
    EXPECT_EQ(StoredValues::GetInt("SOMETHING_ELSE"), -5);
    // A name is cut between characters.
    std::string name;
    // 40 characters of two bytes make 80 bytes. The single x in front shifts them by one, so an
    // even byte limit falls inside a character. The expected result is 1 + 62 = 63 bytes, that is
    // x and 31 whole characters, as the next one would take bytes 64 and 65.
    for (int n = 0; n < 40; ++n) name += "\xC3\xA9";
    rt::Prefs::SetString(ConstStrings::CharacterName, "x" + name);
    EXPECT_EQ(StoredValues::GetString(ConstStrings::CharacterName), "x" + name.substr(0, 62));
}

}  // namespace
