// The bank's operations on the stored amounts, its interest clock, and the stored date form.
#include "economy/Bank.h"

#include "core/ConstStrings.h"
#include "core/GameStatistics.h"
#include "core/StoredValues.h"
#include "runtime/log/Log.h"
#include "runtime/prefs/Prefs.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// Moves gold between the wallet and the deposit in the preference store and pays compound interest
// for the time passed. Deposits, withdrawals and spending check the amounts first, then write
// inside one batch. The interest date marks the start of the current interval: the deposit that
// first reaches the minimum sets it, and a payment moves it on by whole intervals.
// HasSomethingStored says whether that clock runs, so the methods that read it call FollowStore
// first.
constexpr std::uint64_t kLocalKindBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kUtcKindBit = std::uint64_t{1} << 62;
constexpr std::uint64_t kTicksMask = kUtcKindBit - 1;
// Instants just before year 1 are stored wrapped below this ceiling; reading unwraps them.
constexpr std::int64_t kTicksCeiling = static_cast<std::int64_t>(kUtcKindBit);

// Built on first use, so it does not depend on the order in which files initialize their statics.
Bank::Clock& ClockSlot() {
    static Bank::Clock clock;
    return clock;
}

float ReadAmount(const char* key) { return StoredValues::GetFloat(key, 0.f); }

// A refused amount: NaN or infinity would pass every comparison below and poison the stored gold.
bool IsAmount(float value) { return std::isfinite(value); }

// The damaged text as a log can show it: short, and printable.
std::string Printable(std::string_view text) {
    constexpr size_t kMax = 40;
    std::string out;
    for (char c : text.substr(0, kMax)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (text.size() > kMax) out += "...";
    return out;
}

}  // namespace

Bank* Bank::mInstance = nullptr;

Bank& Bank::Instance() {
    if (!mInstance) mInstance = new Bank();
    mInstance->FollowStore();
    return *mInstance;
}

Bank::Bank() : currentDate(LocalNow()), startDate(currentDate) {
    HasSomethingStored = GetDepositMoney() >= MinStoredMoney;
    storeGeneration_ = rt::Prefs::Generation();
}

void Bank::FollowStore() {
    if (storeGeneration_ == rt::Prefs::Generation()) return;
    storeGeneration_ = rt::Prefs::Generation();
    HasSomethingStored = GetDepositMoney() >= MinStoredMoney;
}

void Bank::SetClock(Clock clock) { ClockSlot() = std::move(clock); }

rt::DateTime Bank::LocalNow() {
    const Clock& clock = ClockSlot();
    return clock ? clock() : rt::DateTime::Now();
}

float Bank::GetWalletMoney() const { return ReadAmount(ConstStrings::WalletMoney); }

void Bank::SetWalletMoney(float walletMoney) {
    rt::Prefs::SetFloat(ConstStrings::WalletMoney, walletMoney > MaxMoney ? MaxMoney : walletMoney);
}

float Bank::GetDepositMoney() const { return ReadAmount(ConstStrings::BankMoney); }

// No cap here, unlike the wallet: Deposit refuses a total above MaxMoney and ApplyInterest clamps
// before calling.
void Bank::SetDepositMoney(float depositMoney) { rt::Prefs::SetFloat(ConstStrings::BankMoney, depositMoney); }

float Bank::GetInGameCollectedMoney() const { return ReadAmount(ConstStrings::InGameCollectedCoins); }

void Bank::SetInGameCollectedMoney(float inGameMoney) {
    rt::Prefs::SetFloat(ConstStrings::InGameCollectedCoins, inGameMoney > MaxMoney ? MaxMoney : inGameMoney);
}

rt::DateTime Bank::GetInterestAppliedDate() {
    // A missing key is normal before the first deposit, so it is not logged as damage.
    if (!rt::Prefs::HasKey(ConstStrings::LastSaveInterval)) return rt::DateTime::MinValue();
    const std::string text = StoredValues::GetString(ConstStrings::LastSaveInterval);
    if (auto date = DateFromText(text)) return *date;
    if (text != loggedDamage_) {
        rt::Log::Error(std::string("Bank: ") + ConstStrings::LastSaveInterval + " holds damaged text '" +
                       Printable(text) + "'; read as no date");
        loggedDamage_ = text;
    }
    return rt::DateTime::MinValue();
}

void Bank::SetInteresetAppliedDate(rt::DateTime interestAppliedDate) {
    rt::Prefs::SetString(ConstStrings::LastSaveInterval, DateToText(interestAppliedDate));
}

float Bank::GetRate(float depositMoney) {
    // The limits are strict and tested from the top: exactly 2000 earns 1.02, 2001 earns 1.03.
    if (depositMoney > 20000.f) return 1.08f;
    if (depositMoney > 10000.f) return 1.06f;
    if (depositMoney > 5000.f) return 1.05f;
    if (depositMoney > 2000.f) return 1.03f;
    if (depositMoney > 50.f) return 1.02f;
    return 1.0f;
}

bool Bank::Deposit(float depositValue) {
    FollowStore();
    if (!IsAmount(depositValue)) return false;
    const float deposit = GetDepositMoney();
    const float wallet = GetWalletMoney();
    // Refused whole, not trimmed to fit: with 9999000 deposited, 1000 more would make 10000000 and
    // fails.
    if (depositValue <= 0.f || deposit + depositValue > MaxMoney || wallet < depositValue) return false;

    rt::Prefs::Batch batch;
    // Only crossing the minimum starts the clock: a first deposit of 30 leaves it stopped, 20 more
    // starts it, and later ones keep the running interval.
    if (!HasSomethingStored && deposit + depositValue >= MinStoredMoney) {
        SetInteresetAppliedDate(LocalNow());
        HasSomethingStored = true;
    }
    const float tally = GetInGameCollectedMoney();
    if (tally > 0.f) {
        // Gathered gold leaves the tally for the leaderboard score as it is banked: with a tally
        // of 30, depositing 100 moves 30, while depositing 10 moves 10 and leaves 20.
        const float covered = depositValue < tally ? depositValue : tally;
        SetInGameCollectedMoney(tally - covered);
        rt::Prefs::SetFloat(ConstStrings::FortuneLeaderboardScore,
                            StoredValues::GetFloat(ConstStrings::FortuneLeaderboardScore, 0.f) + covered);
    }
    SetWalletMoney(wallet - depositValue);
    SetDepositMoney(deposit + depositValue);
    return true;
}

bool Bank::Withdraw(float money) {
    // A negative withdrawal would be a deposit that skips the wallet check and can drive it below 0.
    FollowStore();
    if (!IsAmount(money) || money < 0.f) return false;
    const float deposit = GetDepositMoney();
    const float wallet = GetWalletMoney();
    if (wallet + money > MaxMoney || deposit - money < 0.f) return false;

    // The stored date stays behind; the deposit that reaches the minimum again overwrites it.
    if (deposit - money < MinStoredMoney) HasSomethingStored = false;
    rt::Prefs::Batch batch;
    SetDepositMoney(deposit - money);
    SetWalletMoney(wallet + money);
    return true;
}

bool Bank::SpendMoneyFromWallet(float ammt) {
    if (!IsAmount(ammt) || ammt < 0.f) return false;
    const float rest = GetWalletMoney() - ammt;
    if (rest < 0.f) return false;
    rt::Prefs::Batch batch;
    // Keeps the tally within the wallet, so other gold is spent first: wallet 100, tally 30,
    // spending 80 leaves 20 in both.
    if (rest < GetInGameCollectedMoney()) SetInGameCollectedMoney(rest);
    SetWalletMoney(rest);
    GameStatistics::Add(GameStatistics::kCoinsSpent, ammt);
    return true;
}

bool Bank::TryToApplyInterest() {
    // The negated test refuses a NaN deposit too.
    if (!(GetDepositMoney() > 0.f)) return false;
    const rt::DateTime applied = GetInterestAppliedDate();
    currentDate = LocalNow();
    const double elapsed = currentDate.SecondsSince(applied);
    // Strictly more than one interval must have passed, so the count below is at least 1; a clock
    // set back gives a negative time and stops here.
    if (elapsed <= interestInterval) return false;
    // Without this, a missing date would count as centuries of absence and pay the full four
    // intervals.
    if (applied == rt::DateTime::MinValue()) return false;
    // Capped in floating point: years of absence would overflow the integer.
    const double intervals = std::floor(elapsed / interestInterval);
    const int n = intervals > MaxIntervals ? MaxIntervals : static_cast<int>(intervals);
    ApplyInterest(n, applied);
    return true;
}

void Bank::ApplyInterest(int numberOfIntervals, rt::DateTime interestAppliedDate) {
    float m = GetDepositMoney();
    // The rate is chosen anew for each interval, so growth can reach a higher band: 1990 becomes
    // 2029.8 at 1.02, then about 2090.7 at 1.03.
    for (int i = 0; i < numberOfIntervals; ++i) m = m * GetRate(m);
    rt::Prefs::Batch batch;
    SetDepositMoney(m < MaxMoney ? m : MaxMoney);
    const float seconds = interestInterval * static_cast<float>(numberOfIntervals);
    // Moves on by the intervals paid, not to the present, so time already passed still counts:
    // after 20000 s two are paid, the date gains 14400 s and 5600 s remain. Intervals above the
    // cap stay due for the next call.
    SetInteresetAppliedDate(interestAppliedDate.AddSeconds(seconds));
}

float Bank::SecondsTillNextReward() {
    FollowStore();
    if (!HasSomethingStored) return -1.f;
    currentDate = LocalNow();
    return static_cast<float>(interestInterval - currentDate.SecondsSince(GetInterestAppliedDate()));
}

float Bank::PercentageTillNextPayment() {
    FollowStore();
    if (!HasSomethingStored) return 0.f;
    currentDate = LocalNow();
    // Exceeds 1 while a due payment waits: 10800 s gives 1.5.
    return static_cast<float>(currentDate.SecondsSince(GetInterestAppliedDate()) / interestInterval);
}

void Bank::SubtractTime() { MoveAppliedDate(-500.0); }

void Bank::SubtractTime2() { MoveAppliedDate(-10.0); }

void Bank::MoveAppliedDate(double seconds) {
    const rt::DateTime applied = GetInterestAppliedDate();
    // No date lies before the first one; writing one would store a date that does not exist.
    if (applied == rt::DateTime::MinValue()) return;
    SetInteresetAppliedDate(applied.AddSeconds(seconds));
}

std::string Bank::DateToText(rt::DateTime local) {
    const std::int64_t utc = rt::DateTime::LocalToUtc(local).Ticks();
    // The mask wraps an instant just before year 1 (year 1 in a zone ahead of UTC) below the ceiling.
    const std::uint64_t bits = (static_cast<std::uint64_t>(utc) & kTicksMask) | kLocalKindBit;
    // Fits a minus sign and 19 digits; no terminator is needed, as the end pointer bounds the
    // string.
    char buf[24];
    const auto result = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(bits));
    return std::string(buf, result.ptr);
}

std::optional<rt::DateTime> Bank::DateFromText(std::string_view text) {
    std::int64_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // The whole text must be one 64-bit number: trailing characters leave ptr short of the end,
    // and overflow sets ec.
    if (ec != std::errc() || ptr != last || text.empty()) return std::nullopt;
    const auto bits = static_cast<std::uint64_t>(value);
    if (!(bits & kLocalKindBit) || (bits & kUtcKindBit)) return std::nullopt;
    auto utc = static_cast<std::int64_t>(bits & kTicksMask);
    // A count in the last day below the ceiling is a wrapped one: an hour before year 1 was stored
    // as 2^62 less an hour of ticks, and subtracting 2^62 makes it negative again.
    if (utc > kTicksCeiling - rt::DateTime::TicksPerDay) utc -= kTicksCeiling;
    const rt::DateTime local = rt::DateTime::UtcToLocal(rt::DateTime(utc));
    if (!local.IsValid()) return std::nullopt;
    return local;
}
