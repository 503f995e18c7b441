// The shop's read-outs, its deposit and withdraw amounts, interest and achievements.
#include "economy/ShopSetup.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/Audio2DManager.h"
#include "core/ConstStrings.h"
#include "economy/Bank.h"
#include "runtime/input/Input.h"
#include "runtime/log/Log.h"
#include "runtime/platform/Platform.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"

namespace {
// Runs the shop screen from the shared Bank. Each Update handles the developer keys, rewrites the
// read-outs, lets the Bank pay interest that is due and then tests the achievements, which
// therefore already see the new amounts. The deposit and withdraw amounts are chosen here step by
// step and reach the Bank through the two Submit methods. Formatted text is handed around as
// string views, some into the member buffer line_, so it has to be used before the next formatting
// call.
const bool registered =
    rt::RegisterComponent<ShopSetup>("ShopSetup")
        .Field("InterestBar", &ShopSetup::InterestBar)
        .Field("WalletDisp", &ShopSetup::WalletDisp)
        .Field("WalletPopUp", &ShopSetup::WalletPopUp)
        .Field("BankMoney", &ShopSetup::BankMoney)
        .Field("BankPopUp", &ShopSetup::BankPopUp)
        .Field("InterestRate", &ShopSetup::InterestRate)
        .Field("NextInterestApplicationTimeDisp", &ShopSetup::NextInterestApplicationTimeDisp)
        .Field("NotApplyingInterestMessage", &ShopSetup::NotApplyingInterestMessage)
        .Field("AmountDisplay", &ShopSetup::AmountDisplay)
        .Field("AttackLevelDisplay", &ShopSetup::AttackLevelDisplay)
        .Field("DashLevelDisplay", &ShopSetup::DashLevelDisplay)
        .Field("LivesDisplay", &ShopSetup::LivesDisplay)
        .Field("NotEnoughMoneyPanel", &ShopSetup::NotEnoughMoneyPanel)
        .Field("CapPopUp", &ShopSetup::CapPopUp)
        .Field("DepositValueDisp", &ShopSetup::DepositValueDisp)
        .Field("WithdrawValueDisp", &ShopSetup::WithdrawValueDisp)
        .Field("MaxAttackLevel", &ShopSetup::MaxAttackLevel)
        .Field("MaxDashLevel", &ShopSetup::MaxDashLevel)
        .Done();

void Show(const rt::Ref<rt::Text>& label, std::string_view text) {
    if (label) label->SetText(text);
}
}  // namespace

void ShopSetup::Awake() {
    // The first instance keeps the place; a second one leaves it unchanged.
    if (!mInstance) mInstance = this;
}

void ShopSetup::Start() {
    mInst = &Bank::Instance();
    UpdateUI();
}

void ShopSetup::Update() {
    DebugKeys();
    UpdateUI();
    AchievementsCheck();
}

void ShopSetup::OnApplicationQuit() { mInstance.reset(); }

// Falls back to the singleton for calls that arrive before Start has stored the pointer.
Bank& ShopSetup::TheBank() { return mInst ? *mInst : Bank::Instance(); }

// Keys that erase or fake progress: a stray press in a player's game must never reach them.
void ShopSetup::DebugKeys() {
    if (!rt::Platform::DeveloperMode()) return;
    Bank& bank = TheBank();
    if (rt::Input::GetKeyDown(rt::Key::R)) {
        rt::Prefs::DeleteAll();
        // The erased deposit is below the minimum: the clock must stop with it.
        bank.HasSomethingStored = false;
        rt::Log::Info("Developer key R: every saved key deleted");
    }
    if (rt::Input::GetKeyDown(rt::Key::E)) bank.SubtractTime();
    if (rt::Input::GetKeyDown(rt::Key::W)) bank.SubtractTime2();
    if (rt::Input::GetKeyDown(rt::Key::M)) bank.SetWalletMoney(9999998.f);
}

void ShopSetup::UpdateUI() {
    Bank& bank = TheBank();
    const float deposit = bank.GetDepositMoney();
    const float wallet = bank.GetWalletMoney();
    const float rate = Bank::GetRate(deposit);

    // Maps a growth factor of 1.00 to 1.08 onto 0 to 1; a factor of 1.02 fills a quarter of the
    // bar.
    if (InterestBar) InterestBar->SetValue((rate - 1.f) / 0.08f);
    // The view goes to both labels before number_ formats the bank's amount; keep that order when
    // adding read-outs.
    const std::string_view walletText = number_.General(wallet);
    Show(WalletDisp, walletText);
    Show(WalletPopUp, walletText);
    const std::string_view bankText = number_.Default(std::trunc(deposit));
    Show(BankMoney, bankText);
    Show(BankPopUp, bankText);
    Show(InterestRate, RateText(rate));
    if (AmountDisplay) {
        float next = 0.f;
        // A full bank shows the wallet's remaining room up to MaxMoney instead of a percentage of
        // the deposit.
        if (deposit >= Bank::MinStoredMoney) next = deposit >= Bank::MaxMoney ? Bank::MaxMoney - wallet : CalculateNextAmount();
        AmountDisplay->SetText(deposit < Bank::MinStoredMoney ? std::string_view("0") : number_.Whole(next));
    }
    if (NextInterestApplicationTimeDisp)
        NextInterestApplicationTimeDisp->SetText(FormatTimeTillNextReward(bank.SecondsTillNextReward()));
    Show(DepositValueDisp, number_.General(depositValue));
    Show(WithdrawValueDisp, number_.General(withdrawValue));
    if (AttackLevelDisplay)
        AttackLevelDisplay->SetText(Line("Level ", rt::Prefs::GetInt(ConstStrings::CurrentAttackLevel, 0), ""));
    if (DashLevelDisplay) DashLevelDisplay->SetText(Line("Level ", rt::Prefs::GetInt(ConstStrings::CurrDashLevel, 1), ""));
    if (LivesDisplay) LivesDisplay->SetText(Line("", rt::Prefs::GetInt(ConstStrings::Life, 0), " LIVES"));
    // Paid after the read-outs: they show the new amounts in the next frame.
    bank.TryToApplyInterest();
}

// Runs every frame, so ActivateAchievement is called again for as long as a condition holds. The
// first two sums count the deposit alone, the next two wallet and deposit together.
void ShopSetup::AchievementsCheck() {
    Bank& bank = TheBank();
    const float deposit = bank.GetDepositMoney();
    const float total = bank.GetWalletMoney() + deposit;
    if (deposit >= 10000.f) achievementTenThousand.ActivateAchievement();
    if (deposit >= 100000.f) achievementOneHundredThousand.ActivateAchievement();
    if (total >= 200000.f) achievementTwoHundredThousand.ActivateAchievement();
    if (total >= 500000.f) achievementFiveHundredThousand.ActivateAchievement();
    // The default of -1 keeps a missing key from passing for a level that was reached, unlike the
    // defaults of 0 and 1 used for display.
    if (rt::Prefs::GetInt(ConstStrings::CurrentAttackLevel, -1) >= MaxAttackLevel &&
        rt::Prefs::GetInt(ConstStrings::CurrDashLevel, -1) >= MaxDashLevel)
        achievementAllSkillsPurchased.ActivateAchievement();
    if (rt::Prefs::GetInt(ConstStrings::ItemsPurchased, 0) == AllCustomizables)
        achievementAllCustomizablePurchased.ActivateAchievement();
}

bool ShopSetup::IncreaseDepositValue(float inc) {
    const float wallet = TheBank().GetWalletMoney();
    return Raise(depositValue, inc, wallet, wallet);
}

bool ShopSetup::DecreaseDepositValue(float dec) { return Lower(depositValue, dec); }

bool ShopSetup::IncreaseWithdrawValue(float inc) {
    const float deposit = TheBank().GetDepositMoney();
    // The limit is the exact deposit, but the amount stops at whole gold: with 1050.7 stored,
    // raising 1000 by 100 gives 1050.
    return Raise(withdrawValue, inc, deposit, std::trunc(deposit));
}

bool ShopSetup::DecreaseWithdrawValue(float dec) { return Lower(withdrawValue, dec); }

// Returns false once the limit is met, not just when it is passed: 400 plus 100 against a wallet
// of 500 sets 500, plays the sound and returns false.
bool ShopSetup::Raise(float& amount, float inc, float limit, float atLimit) {
    if (limit <= amount + inc) {
        amount = atLimit;
        PlayInvalidSound();
        return false;
    }
    amount += inc;
    return true;
}

// Counterpart of Raise with a floor of 0: lowering 100 by 100 sets 0 and returns false, so the
// amount cannot turn negative here.
bool ShopSetup::Lower(float& amount, float dec) {
    if (amount - dec <= 0.f) {
        amount = 0.f;
        PlayInvalidSound();
        return false;
    }
    amount -= dec;
    return true;
}

// The Bank decides whether the amount is acceptable; a refusal is answered with the sound and
// false.
bool ShopSetup::SubmitDepositValue() {
    if (!TheBank().Deposit(depositValue)) {
        PlayInvalidSound();
        return false;
    }
    const float score = rt::Prefs::GetFloat(ConstStrings::FortuneLeaderboardScore, 0.f);
    rt::Log::Info("UpdatingFortuneLeaderboardWithScore: " + std::string(number_.General(score)));
    return true;
}

bool ShopSetup::SubmitWithdrawValue() {
    if (!TheBank().Withdraw(withdrawValue)) {
        PlayInvalidSound();
        return false;
    }
    return true;
}

float ShopSetup::CalculateNextAmount() const {
    const float deposit = Bank::Instance().GetDepositMoney();
    // GetRate yields a factor, so the deposit is taken off again: 1000 at 1.02 gives about 20.
    return deposit * Bank::GetRate(deposit) - deposit;
}

std::string_view ShopSetup::FormatTimeTillNextReward(float TotalSeconds) {
    // Exactly -1 means that no interest is running. Other negative values go on to the seconds
    // branch.
    if (TotalSeconds == -1.f) return NotApplyingInterestMessage;
    int n = 0;
    const char* unit = "";
    const char* lead = "";
    // Picks the largest fitting unit: 0.4 reads "1 Sec", 90 reads "2 Mins" and 5400 reads " 2
    // Hours".
    if (TotalSeconds < 60.f) {
        // Rounded up like the longer forms; an interval overdue by a frame counts no seconds below 0.
        n = std::max(RoundUp(TotalSeconds), 0);
        unit = n == 1 ? " Sec" : " Secs";
    } else if (TotalSeconds < 3600.f) {
        n = RoundUp(TotalSeconds / 60.f);
        unit = n < 2 ? " Min" : " Mins";
    } else {
        n = RoundUp(TotalSeconds / 3600.f);
        unit = n < 2 ? " Hour" : " Hours";
        lead = " ";
    }
    return Line(lead, n, unit);
}

// Writes into the member buffer line_ without allocating. The returned view is overwritten by the
// next call, so it must be shown or copied first.
std::string_view ShopSetup::Line(const char* before, int n, const char* after) {
    const auto r = fmt::format_to_n(line_, sizeof line_, "{}{}{}", before, n, after);
    // format_to_n reports the length the full text would have had, so it is cut to the buffer's
    // size; without that a long text would yield a view past its end.
    return {line_, std::min(r.size, sizeof line_)};
}

// Uses the same rounding as the countdown: 90 over 60 counts as 2 and is plural, 30 over 60 counts
// as 1 and is not.
bool ShopSetup::isPlural(float number, float divisionNumber) { return RoundUp(number / divisionNumber) > 1; }

int ShopSetup::RoundUp(float number) {
    // Clamped: a damaged date can make the countdown any size.
    const float whole = std::trunc(number);
    // Written as a negation so that NaN, which fails every comparison, is caught too; casting it
    // or an out-of-range float to int is undefined.
    if (!(whole > -2e9f)) return -2000000000;
    if (whole > 2e9f) return 2000000000;
    // Truncates and adds one, so 1.5 becomes 2 and an exact 1 becomes 2 as well.
    return static_cast<int>(whole) + 1;
}

std::string_view ShopSetup::RateText(float factor) {
    if (factor == 1.0f) return "0%";
    // Rounded: 1.02f is stored as 1.0199999, whose hundredths digit read directly would be 1.
    static constexpr std::string_view kDigits[] = {"0%", "1%", "2%", "3%", "4%", "5%", "6%", "7%", "8%", "9%"};
    const long hundredths = std::lround(static_cast<double>(factor) * 100.0);
    // Takes the last digit of the hundredths: 1.02 gives 102 and "2%". This suits rates below ten
    // percent; 1.10 would read "0%". Adding 10 keeps the index from going negative for a negative
    // factor.
    return kDigits[static_cast<size_t>(((hundredths % 10) + 10) % 10)];
}

void ShopSetup::PlayInvalidSound() { Audio2DManager::PlayInvalidSound(); }

void ShopSetup::ActivateCapPopUp() {
    if (CapPopUp) CapPopUp->SetActive(true);
}
