// Compile-time guard over the preference names: two features must never share a key by accident.
#include "core/ConstStrings.h"

#include <iterator>
#include <string_view>

namespace {

using std::string_view;

// Every fixed key, including those the game spells out where it uses them.
constexpr string_view kFixedKeys[] = {ConstStrings::LastSaveInterval,
                                      ConstStrings::BankMoney,
                                      ConstStrings::InGameCollectedCoins,
                                      ConstStrings::WalletMoney,
                                      ConstStrings::CharacterGender,
                                      ConstStrings::CharacterName,
                                      ConstStrings::AscendPotionPrice,
                                      ConstStrings::CurrentAttackLevel,
                                      ConstStrings::CurrDashLevel,
                                      ConstStrings::DashEnabled,
                                      ConstStrings::Life,
                                      ConstStrings::FirstTimeAttack,
                                      ConstStrings::FirstTimeDashing,
                                      ConstStrings::HAS_POSTED_FACEBOOK,
                                      ConstStrings::ShirtColorPref,
                                      ConstStrings::PantsColorPref,
                                      ConstStrings::CapeColorPref,
                                      ConstStrings::ShoesColorPref,
                                      ConstStrings::ShirtColorGameObject,
                                      ConstStrings::PantsColorGameObject,
                                      ConstStrings::CapeColorGameObject,
                                      ConstStrings::ShoesColorGameObject,
                                      ConstStrings::HatColorPref,
                                      ConstStrings::CurrOutFitName,
                                      ConstStrings::CurrOutFitGameObject,
                                      ConstStrings::CurrHatIndex,
                                      ConstStrings::CurrSkinIndex,
                                      ConstStrings::ItemsPurchased,
                                      ConstStrings::AchievementFirstBossDefeated,
                                      ConstStrings::AchievementBeatCapaignMode,
                                      ConstStrings::AchievementTenThousandInBank,
                                      ConstStrings::AchievementOneHundredThousandInBank,
                                      ConstStrings::AchievementTwoHundredThousandInTotal,
                                      ConstStrings::AchievementFiveHundredThousandInTotal,
                                      ConstStrings::AchievementFirstPlaceInFortune,
                                      ConstStrings::AchievementFirstPlaceInCourage,
                                      ConstStrings::AchievementAllCustomizablePurchased,
                                      ConstStrings::AchievementAllSkillsPurchased,
                                      ConstStrings::AchievementThreeHundredFeet,
                                      ConstStrings::AchievementEightHundredFeet,
                                      ConstStrings::AchievementNineThousandFeet,
                                      ConstStrings::AchievementDragonSlayer,
                                      ConstStrings::AchievementDragonSlayer2,
                                      ConstStrings::AchievementDragonSlayer3,
                                      ConstStrings::FortuneLeaderboardScore,
                                      "Level1",
                                      "Level2",
                                      "Level3",
                                      "Level4",
                                      "Level5",
                                      "Level6",
                                      "Level7",
                                      "Level8",
                                      "Level9",
                                      "Level10",
                                      "Level11",
                                      "Level12",
                                      "Level13",
                                      "Level14",
                                      "Level15",
                                      "Level16",
                                      "StoryModeCompleted",
                                      "ShowFacebookPopUp",
                                      "did"};

// Ownership keys are put together from a prefix and an item's own part, so they cannot be listed
// one by one like the fixed keys. Their prefixes stand in for the whole family, and a new family
// of composed keys needs its prefix here to be covered.
constexpr string_view kPrefixes[] = {ConstStrings::OwnsClothesPrefix, ConstStrings::OwnsHatPrefix};

// Compares contents, not addresses, since string_view's equality looks at the characters. Two
// constants with different names but the same text are therefore caught. The check knows only what
// kFixedKeys lists, so a new preference has to be added there as well.
constexpr bool KeysDistinct() {
    // Starting j one past i visits each pair once and never sets a key against itself, which would
    // always match. For three keys the pairs are 0-1, 0-2 and 1-2. The bounds come from the array,
    // so adding a key needs no change here.
    for (size_t i = 0; i < std::size(kFixedKeys); ++i)
        for (size_t j = i + 1; j < std::size(kFixedKeys); ++j)
            if (kFixedKeys[i] == kFixedKeys[j]) return false;
    return true;
}

// An ownership key ("OWNS_HAT_3") must not be able to equal a fixed key, nor one family the other.
constexpr bool PrefixesApart() {
    // Every prefix takes a turn in the outer loop, so the inner tests need to look in one
    // direction only; the opposite direction comes up when the other prefix has its turn.
    for (string_view prefix : kPrefixes) {
        // A fixed key that begins with a prefix could be produced by adding the right ending. The
        // reverse needs no test: a composed key is at least as long as its prefix, so it can never
        // equal a fixed key that is shorter.
        for (string_view key : kFixedKeys)
            if (key.starts_with(prefix)) return false;
        // The first condition skips the prefix itself, as every string starts with itself.
        // Families clash when one prefix begins another: with "A_" and "A_B_", the ending "B_3" on
        // the first gives the same key as "3" on the second.
        for (string_view other : kPrefixes)
            if (other != prefix && other.starts_with(prefix)) return false;
    }
    return true;
}

// Evaluated while compiling, so a clash stops the build and costs nothing at run time. The message
// does not say which keys collide; look first at the entry added last.
static_assert(KeysDistinct(), "two preferences share a key");
// If this fires, rename the newcomer: changing a key already in use would leave values saved under
// the old name unread.
static_assert(PrefixesApart(), "an ownership prefix overlaps another key");
// The two must stay different, or a comparison with one would match the other as well.
static_assert(ConstStrings::Male != ConstStrings::Female);

}  // namespace
