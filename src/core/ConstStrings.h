// Names of the saved preferences (and the two gender numbers stored under CharacterGender).
#pragma once

// Gathers the text keys under which game state is saved, so that code writing a value and code
// reading it back can name the same entry. The members are compile-time constants reached through
// the class itself, with no instance and no state. The text ties a saved value to the game: a C++
// name can change freely, whereas a changed string leaves the stored value behind under the old
// key. None of the strings contains a dot, which keeps them apart from the keys GameSettings
// stores under "settings.".
class ConstStrings {
public:
    static constexpr const char* LastSaveInterval = "LAST_SAVE_INTERVAL";
    static constexpr const char* BankMoney = "BANK_MONEY";
    // The text says MONEY where the constant says Coins; lookups go by the text, so the two need
    // not match.
    static constexpr const char* InGameCollectedCoins = "INGAME_COLLECTED_MONEY";
    static constexpr const char* WalletMoney = "WALLET_MONEY";
    static constexpr const char* CharacterGender = "CHARACTER_GENDER";
    // These two are values, not keys. Swapping or renumbering them would change the meaning of a
    // number already saved.
    static constexpr int Male = 0;
    static constexpr int Female = 1;
    static constexpr const char* CharacterName = "CHARACTER_NAME";
    static constexpr const char* AscendPotionPrice = "ASCEND_POTION_PRICE";
    static constexpr const char* CurrentAttackLevel = "CURR_ATTACK_LEVEL";
    static constexpr const char* CurrDashLevel = "CURR_DASH_LEVEL";
    static constexpr const char* DashEnabled = "DASH_ENABLED";
    static constexpr const char* Life = "CHARACTER_LIFE";
    static constexpr const char* FirstTimeAttack = "FIRST_TIME_ATTACKING";
    static constexpr const char* FirstTimeDashing = "FIRST_TIME_DASHING";
    static constexpr const char* HAS_POSTED_FACEBOOK = "HAS_POSTED_FACEBOOK";
    static constexpr const char* ShirtColorPref = "SHIRT_COLOR";
    static constexpr const char* PantsColorPref = "PANTS_COLOR";
    static constexpr const char* CapeColorPref = "CAPE_COLOR";
    static constexpr const char* ShoesColorPref = "SHOES_COLOR";
    static constexpr const char* ShirtColorGameObject = "SHIRT_COLOR_GAMEOBJECT";
    static constexpr const char* PantsColorGameObject = "PANTS_COLOR_GAMEOBJECT";
    static constexpr const char* CapeColorGameObject = "CAPE_COLOR_GAMEOBJECT";
    static constexpr const char* ShoesColorGameObject = "SHOES_COLOR_GAMEOBJECT";
    static constexpr const char* HatColorPref = "HAT_COLOR";
    static constexpr const char* CurrOutFitName = "CURR_OUTFIT";
    static constexpr const char* CurrOutFitGameObject = "CURR_OUTFIT_GAMEOBJECT";
    static constexpr const char* CurrHatIndex = "CURR_HAT_INDEX";
    static constexpr const char* CurrSkinIndex = "CURR_SKIN_INDEX";
    // A stem ending in an underscore, which sets off whatever is appended to it; changing it would
    // cut off the entries saved under it.
    static constexpr const char* OwnsClothesPrefix = "OWNS_CLOTHES_";
    static constexpr const char* OwnsHatPrefix = "OWNS_HAT_";
    // The space before PURCHASED is part of the key; an underscore there would make a different
    // key, under which no earlier count is found.
    static constexpr const char* ItemsPurchased = "NUMBER_OF_CUSTOMIZABLE PURCHASED";
    static constexpr const char* AchievementFirstBossDefeated = "FIRST_BOSS_DEFEATED";
    static constexpr const char* AchievementBeatCapaignMode = "CAMPAIGN_MODE_BEATED";
    static constexpr const char* AchievementTenThousandInBank = "10000_IN_BANK";
    static constexpr const char* AchievementOneHundredThousandInBank = "100000_IN_BANK";
    static constexpr const char* AchievementTwoHundredThousandInTotal = "200000_IN_TOTAL";
    static constexpr const char* AchievementFiveHundredThousandInTotal = "500000_IN_TOTAL";
    static constexpr const char* AchievementFirstPlaceInFortune = "FIRST_PLACE_IN_FORTUNE";
    static constexpr const char* AchievementFirstPlaceInCourage = "FIRST_PLACE_IN_COURAGE";
    static constexpr const char* AchievementAllCustomizablePurchased = "ALL_CUSTOMIZABLES_PURCHASED";
    static constexpr const char* AchievementAllSkillsPurchased = "ALL_SKILLS_PURCHASED";
    static constexpr const char* AchievementThreeHundredFeet = "ENDLESSMODE_300FT";
    static constexpr const char* AchievementEightHundredFeet = "ENDLESSMODE_800FT";
    static constexpr const char* AchievementNineThousandFeet = "ENDLESSMODE_9000FT";
    static constexpr const char* AchievementDragonSlayer = "DRAGON_SLAYER";
    static constexpr const char* AchievementDragonSlayer2 = "DRAGON_SLAYER2";
    static constexpr const char* AchievementDragonSlayer3 = "DRAGON_SLAYER3";
    static constexpr const char* FortuneLeaderboardScore = "FORTUNE_LEADERBOARD_SCORE";
};
