// Saved values as the game reads them, from a store that another program or a damaged file filled:
// the input is a list of records (a kind byte, a key byte, then 4 bytes of an int or a float, or a
// length byte and a text). Every read through the key's rule must give a value within it, and the
// bank and the clothing colours must read what is there without crashing.
#include "character/LoadCharacter.h"
#include "core/ConstStrings.h"
#include "core/StoredValues.h"
#include "economy/Bank.h"
#include "runtime/log/Log.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

const char* const kKeys[] = {
    ConstStrings::LastSaveInterval, ConstStrings::BankMoney, ConstStrings::InGameCollectedCoins,
    ConstStrings::WalletMoney, ConstStrings::CharacterGender, ConstStrings::CharacterName,
    ConstStrings::AscendPotionPrice, ConstStrings::CurrentAttackLevel, ConstStrings::CurrDashLevel,
    ConstStrings::DashEnabled, ConstStrings::Life, ConstStrings::ShirtColorPref, ConstStrings::PantsColorPref,
    ConstStrings::CapeColorPref, ConstStrings::ShoesColorPref, ConstStrings::HatColorPref,
    ConstStrings::CurrOutFitName, ConstStrings::CurrHatIndex, ConstStrings::CurrSkinIndex,
    "OWNS_HAT_Crown", "OWNS_CLOTHES_Knight", ConstStrings::ItemsPurchased, ConstStrings::FortuneLeaderboardScore,
    "UNKNOWN_KEY",
};
constexpr std::size_t kKeyCount = sizeof(kKeys) / sizeof(kKeys[0]);
const char* const kColourKeys[] = {ConstStrings::ShirtColorPref, ConstStrings::PantsColorPref,
                                   ConstStrings::CapeColorPref, ConstStrings::ShoesColorPref,
                                   ConstStrings::HatColorPref};

void Fill(rt::PrefStore& store, const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    while (at + 2 <= size) {
        const int kind = data[at] % 3;
        const char* key = kKeys[data[at + 1] % kKeyCount];
        at += 2;
        if (kind == 2) {
            if (at >= size) return;
            const std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
            store.SetString(key, std::string(reinterpret_cast<const char*>(data + at + 1), length));
            at += 1 + length;
            continue;
        }
        if (at + 4 > size) return;
        std::uint32_t bits;
        std::memcpy(&bits, data + at, 4);
        at += 4;
        if (kind == 0) {
            store.SetInt(key, static_cast<std::int32_t>(bits));
        } else {
            float f;
            std::memcpy(&f, &bits, 4);
            store.SetFloat(key, f);
        }
    }
}

// Each read through the rules, checked against the rule.
void ReadAll() {
    for (const char* key : kKeys) {
        const StoredValues::Rule* rule = StoredValues::RuleFor(key);
        if (!rule) {
            StoredValues::GetString(key);
            continue;
        }
        switch (rule->kind) {
            case StoredValues::Kind::Int: {
                const int v = StoredValues::GetInt(key, static_cast<int>(rule->min));
                if (v < rule->min || v > rule->max) __builtin_trap();
                break;
            }
            case StoredValues::Kind::Float: {
                const float v = StoredValues::GetFloat(key, static_cast<float>(rule->min));
                if (!std::isfinite(v) || v < rule->min || v > rule->max) __builtin_trap();
                break;
            }
            case StoredValues::Kind::Text:
                if (StoredValues::GetString(key).size() > rule->maxLength) __builtin_trap();
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rt::Log::SetQuiet(true);
    const std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    rt::Prefs::Install(store.get());
    Fill(*store, data, size);
    ReadAll();
    for (const char* key : kColourKeys) LoadCharacter::StringToColor(StoredValues::GetString(key));

    Bank::SetClock([] { return *rt::DateTime::FromCivil(2026, 12, 25, 12, 0, 0); });
    Bank bank;
    bank.GetInterestAppliedDate();
    bank.TryToApplyInterest();
    bank.SecondsTillNextReward();
    bank.PercentageTillNextPayment();
    const float wallet = bank.GetWalletMoney(), deposit = bank.GetDepositMoney();
    if (!std::isfinite(wallet) || !std::isfinite(deposit) || deposit < 0.f || deposit > 9999999.f) __builtin_trap();
    ReadAll();  // what the reads repaired, and the interest, are sound too
    Bank::SetClock(nullptr);
    rt::Prefs::Install(nullptr);
    return 0;
}
