// The rules of the saved keys, and the reads that hold stored values to them.
#include "core/StoredValues.h"

#include "core/ConstStrings.h"
#include "runtime/log/Log.h"
#include "runtime/prefs/Prefs.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <iterator>
#include <string>

namespace StoredValues {
namespace {

using std::string_view;

constexpr double kMaxGold = 9999999.0;
// Far above the cosmetics on sale; bounded so that adding one can never overflow.
constexpr double kMaxItemsBought = 1000.0;
constexpr std::size_t kShortText = 64;   // a name, a colour as "r g b", a date
constexpr std::size_t kLongText = 256;   // object names, outfit names, the device identifier

constexpr Rule Flag(string_view key) { return {key, false, Kind::Int, 0.0, 1.0, 0}; }
constexpr Rule Whole(string_view key, double min, double max) { return {key, false, Kind::Int, min, max, 0}; }
constexpr Rule Gold(string_view key, double max = kMaxGold) { return {key, false, Kind::Float, 0.0, max, 0}; }
constexpr Rule Text(string_view key, std::size_t maxLength) { return {key, false, Kind::Text, 0.0, 0.0, maxLength}; }

// Every key of the saved state. Keys that only appear as literals in the game are spelled out here.
constexpr Rule kRules[] = {
    // Its form is the bank's to judge; a cut could turn damaged text into a date.
    Text(ConstStrings::LastSaveInterval, kLongText),
    Gold(ConstStrings::BankMoney),
    Gold(ConstStrings::InGameCollectedCoins),
    Gold(ConstStrings::WalletMoney),
    Whole(ConstStrings::CharacterGender, ConstStrings::Male, ConstStrings::Female),
    Text(ConstStrings::CharacterName, kShortText),
    Whole(ConstStrings::AscendPotionPrice, 1, INT_MAX),
    Whole(ConstStrings::CurrentAttackLevel, 0, 5),
    Whole(ConstStrings::CurrDashLevel, 1, 3),
    Flag(ConstStrings::DashEnabled),
    Whole(ConstStrings::Life, 0, 3),
    Flag(ConstStrings::FirstTimeAttack),
    Flag(ConstStrings::FirstTimeDashing),
    Flag(ConstStrings::HAS_POSTED_FACEBOOK),
    Text(ConstStrings::ShirtColorPref, kShortText),
    Text(ConstStrings::PantsColorPref, kShortText),
    Text(ConstStrings::CapeColorPref, kShortText),
    Text(ConstStrings::ShoesColorPref, kShortText),
    Text(ConstStrings::ShirtColorGameObject, kLongText),
    Text(ConstStrings::PantsColorGameObject, kLongText),
    Text(ConstStrings::CapeColorGameObject, kLongText),
    Text(ConstStrings::ShoesColorGameObject, kLongText),
    Text(ConstStrings::HatColorPref, kShortText),
    Text(ConstStrings::CurrOutFitName, kLongText),
    Text(ConstStrings::CurrOutFitGameObject, kLongText),
    // Indices: the readers also hold them to the arrays of the scene they index.
    Whole(ConstStrings::CurrHatIndex, 0, INT_MAX),
    Whole(ConstStrings::CurrSkinIndex, 0, INT_MAX),
    {ConstStrings::OwnsClothesPrefix, true, Kind::Text, 0.0, 0.0, kLongText},
    {ConstStrings::OwnsHatPrefix, true, Kind::Text, 0.0, 0.0, kLongText},
    Whole(ConstStrings::ItemsPurchased, 0, kMaxItemsBought),
    Flag(ConstStrings::AchievementFirstBossDefeated),
    Flag(ConstStrings::AchievementBeatCapaignMode),
    Flag(ConstStrings::AchievementTenThousandInBank),
    Flag(ConstStrings::AchievementOneHundredThousandInBank),
    Flag(ConstStrings::AchievementTwoHundredThousandInTotal),
    Flag(ConstStrings::AchievementFiveHundredThousandInTotal),
    Flag(ConstStrings::AchievementFirstPlaceInFortune),
    Flag(ConstStrings::AchievementFirstPlaceInCourage),
    Flag(ConstStrings::AchievementAllCustomizablePurchased),
    Flag(ConstStrings::AchievementAllSkillsPurchased),
    Flag(ConstStrings::AchievementThreeHundredFeet),
    Flag(ConstStrings::AchievementEightHundredFeet),
    Flag(ConstStrings::AchievementNineThousandFeet),
    Flag(ConstStrings::AchievementDragonSlayer),
    Flag(ConstStrings::AchievementDragonSlayer2),
    Flag(ConstStrings::AchievementDragonSlayer3),
    // A running total of deposits: not held at the wallet's limit, only finite.
    Gold(ConstStrings::FortuneLeaderboardScore, FLT_MAX),
    Flag("Level1"),
    Flag("Level2"),
    Flag("Level3"),
    Flag("Level4"),
    Flag("Level5"),
    Flag("Level6"),
    Flag("Level7"),
    Flag("Level8"),
    Flag("Level9"),
    Flag("Level10"),
    Flag("Level11"),
    Flag("Level12"),
    Flag("Level13"),
    Flag("Level14"),
    Flag("Level15"),
    Flag("Level16"),
    Flag("StoryModeCompleted"),
    Whole("ShowFacebookPopUp", 0, 2),
    Text("did", kLongText),
};

// Two features must never share a key by accident, nor may an ownership key ("OWNS_HAT_3") equal a
// fixed key or one family start with the other.
constexpr bool KeysApart() {
    for (size_t i = 0; i < std::size(kRules); ++i)
        for (size_t j = 0; j < std::size(kRules); ++j) {
            if (i == j) continue;
            if (kRules[i].key == kRules[j].key) return false;
            if (kRules[i].prefix && kRules[j].key.starts_with(kRules[i].key)) return false;
        }
    return true;
}

static_assert(KeysApart(), "two saved values share a key");
static_assert(ConstStrings::Male != ConstStrings::Female);

// At most `length` bytes of `text`, not ending inside a UTF-8 character.
std::string Cut(std::string_view text, std::size_t length) {
    if (text.size() <= length) return std::string(text);
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    return std::string(text.substr(0, length));
}

void Report(string_view key, const std::string& found, const std::string& repaired) {
    rt::Log::Error(fmt::format("Saved {} {}; repaired to {}", key, found, repaired));
}

const Rule* Checked(string_view key, Kind kind) {
    const Rule* rule = RuleFor(key);
    return rule && rule->kind == kind && rt::Prefs::HasKey(key) ? rule : nullptr;
}

}  // namespace

const Rule* RuleFor(string_view key) {
    for (const Rule& r : kRules)
        if (!r.prefix && r.key == key) return &r;
    for (const Rule& r : kRules)
        if (r.prefix && key.starts_with(r.key)) return &r;
    return nullptr;
}

int GetInt(string_view key, int def) {
    const Rule* rule = Checked(key, Kind::Int);
    if (!rule) return rt::Prefs::GetInt(key, def);
    const int v = rt::Prefs::GetInt(key, 0);
    const bool isInt = !(v == 0 && rt::Prefs::GetInt(key, 1) == 1);
    if (isInt && v >= rule->min && v <= rule->max) return v;
    const int repaired = static_cast<int>(std::clamp<double>(isInt ? v : def, rule->min, rule->max));
    rt::Prefs::SetInt(key, repaired);
    Report(key, isInt ? fmt::format("{} lies outside {} to {}", v, rule->min, rule->max) : "holds another kind of value",
           std::to_string(repaired));
    return repaired;
}

float GetFloat(string_view key, float def) {
    const Rule* rule = Checked(key, Kind::Float);
    if (!rule) return rt::Prefs::GetFloat(key, def);
    const float v = rt::Prefs::GetFloat(key, 0.f);
    const bool isFloat = !(v == 0.f && rt::Prefs::GetFloat(key, 1.f) == 1.f);
    if (isFloat && v >= rule->min && v <= rule->max) return v;  // NaN fails both tests
    const float from = isFloat ? v : def;
    const float repaired =
        std::isnan(from) ? static_cast<float>(rule->min) : static_cast<float>(std::clamp<double>(from, rule->min, rule->max));
    rt::Prefs::SetFloat(key, repaired);
    Report(key, isFloat ? fmt::format("{} lies outside {} to {}", v, rule->min, rule->max) : "holds another kind of value",
           fmt::format("{}", repaired));
    return repaired;
}

std::string GetString(string_view key, string_view def) {
    const Rule* rule = Checked(key, Kind::Text);
    if (!rule) return rt::Prefs::GetString(key, def);
    std::string v = rt::Prefs::GetString(key, "");
    const bool isText = !v.empty() || rt::Prefs::GetString(key, "-") != "-";
    if (isText && v.size() <= rule->maxLength) return v;
    std::string repaired = Cut(isText ? std::string_view(v) : def, rule->maxLength);
    rt::Prefs::SetString(key, repaired);
    Report(key,
           isText ? fmt::format("holds a text of {} bytes, more than {}", v.size(), rule->maxLength)
                  : "holds another kind of value",
           fmt::format("a text of {} bytes", repaired.size()));
    return repaired;
}

}  // namespace StoredValues
