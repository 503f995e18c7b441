// The shop's controller: its number formats and countdown, the bounds of the entered amounts and
// their refusal sound, submitting, interest paid while it runs, the economy achievements checked
// every frame, and the developer keys that act only in developer mode.
#include "economy/ShopSetup.h"

#include "core/NumberText.h"
#include "economy/ShopFixture.h"
#include "runtime/input/Input.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using shoptest::ShopTest;

// Digits are counted across the whole number, not after the point: 1082.43216 keeps three decimals
// as 1082.432. Seven whole digits still print in full, while 12345678 needs eight and turns to
// exponent form. Negative zero loses its sign.
TEST(ShopFormatTest, GeneralFormatHasSevenSignificantDigitsAndNoTrailingZeros) {
    NumberText t;
    const struct {
        float v;
        const char* text;
    } cases[] = {{100.f, "100"},           {0.f, "0"},           {-0.f, "0"},         {0.5f, "0.5"},
                 {1082.43216f, "1082.432"}, {1020.f, "1020"},     {9999999.f, "9999999"}, {12345678.f, "1.234568E+07"},
                 {1234.5678f, "1234.568"},  {20.4f, "20.4"}};
    for (const auto& c : cases) EXPECT_EQ(t.General(c.v), c.text) << c.text;
    EXPECT_EQ(t.Whole(20.4f), "20");
    EXPECT_EQ(t.Whole(20.5f), "21") << "halves away from zero";
}

// A count that is already whole still goes up by one: 1 second reads "2 Secs", 60 seconds are one
// minute and read "2 Mins", and 119 seconds also read "2 Mins". Exactly -1 stands for no interest
// running and gives the message instead; other negative times are overdue, so -0.2 reads "1 Sec"
// and -5 stops at 0. Hours are expected with a leading space, and huge times stop at 2000000000.
TEST(ShopFormatTest, CountdownRoundsMinutesAndHoursUp) {
    ShopSetup s;
    s.NotApplyingInterestMessage = "None";
    const struct {
        float seconds;
        const char* text;
    } cases[] = {
        {-1.f, "None"},       {0.f, "1 Sec"},       {0.5f, "1 Sec"},      {1.f, "2 Secs"},     {59.5f, "60 Secs"},
        {-0.2f, "1 Sec"},     {-5.f, "0 Secs"},     {60.f, "2 Mins"},     {119.f, "2 Mins"},   {120.f, "3 Mins"},
        {3599.f, "60 Mins"},  {3600.f, " 2 Hours"}, {7199.f, " 2 Hours"}, {7200.f, " 3 Hours"}, {1e16f, " 2000000000 Hours"},
    };
    for (const auto& c : cases) EXPECT_EQ(s.FormatTimeTillNextReward(c.seconds), c.text) << c.seconds;
    // The second argument is the length of the unit in seconds. One full unit is already plural,
    // because the countdown shows it as 2.
    EXPECT_FALSE(ShopSetup::isPlural(59.f, 60.f));
    EXPECT_TRUE(ShopSetup::isPlural(60.f, 60.f));
    EXPECT_EQ(ShopSetup::RoundUp(std::nanf("")), -2000000000) << "a damaged date gives no undefined count";
}

// The bar is the rate as a share of the top rate of 8%, so 2% gives 0.25 and 5% gives 0.625. For
// the banks from 1000.9 to 20000.5 the next payment is the rate on the balance without its
// fraction: 2000.5 at 3% is 60.015, shown as 60. The wallet keeps its decimals where the bank
// drops them.
TEST_F(ShopTest, ReadOutsShowWalletBankRateBarAndNextPayment) {
    const struct {
        float wallet, bank;
        const char *walletText, *bankText, *rate, *next;
        float bar;
    } cases[] = {
        {100.f, 0.f, "100", "0", "0%", "0", 0.f},
        {1082.43216f, 49.f, "1082.432", "49", "0%", "0", 0.f},
        {0.f, 50.f, "0", "50", "0%", "0", 0.f},
        {0.f, 1000.9f, "0", "1000", "2%", "20", 0.25f},
        {0.f, 2000.5f, "0", "2000", "3%", "60", 0.375f},
        {0.f, 5000.5f, "0", "5000", "5%", "250", 0.625f},
        {0.f, 10000.5f, "0", "10000", "6%", "600", 0.75f},
        {0.f, 20000.5f, "0", "20000", "8%", "1600", 1.f},
        {500.f, 9999999.f, "500", "9999999", "8%", "9999499", 1.f},
    };
    BuildShop();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bank);
        // The store is changed under a running shop, so a read-out set only at the start would
        // fail from the second row on.
        Store(c.wallet, c.bank);
        engine.Step();
        EXPECT_EQ(Shown("Wallet"), c.walletText);
        EXPECT_EQ(Shown("WalletPopUp"), c.walletText);
        EXPECT_EQ(Shown("Bank"), c.bankText) << "truncated";
        EXPECT_EQ(Shown("BankPopUp"), c.bankText);
        EXPECT_EQ(Shown("Rate"), c.rate);
        EXPECT_EQ(Shown("Next"), c.next);
        EXPECT_NEAR(shop->InterestBar->value, c.bar, 1e-5f);
    }
}

TEST_F(ShopTest, AnEmptyStoreShowsDashLevelOneLightningZeroAndNoLives) {
    BuildShop();
    engine.Step();
    EXPECT_EQ(Shown("Dash"), "Level 1");
    EXPECT_EQ(Shown("Lightning"), "Level 0");
    EXPECT_EQ(Shown("Lives"), "0 LIVES");
    EXPECT_EQ(Shown("Countdown"), "None");
}

// Landing exactly on a bound counts as a refusal although the amount is taken: 99 + 1 gives 100
// and still returns false. Going past it is cut back, so 90 + 64 gives 100 and not 154. Only a
// result strictly inside the bounds returns true and stays silent.
TEST_F(ShopTest, AmountsStopAtTheirBoundsWithTheRefusalSound) {
    BuildShop();
    engine.Step();
    // The fraction matters: raising a withdrawal stops at 1000, and the 0.75 cannot be asked for.
    Store(100.f, 1000.75f);
    enum Op { RaiseDeposit, LowerDeposit, RaiseWithdraw, LowerWithdraw };
    const struct {
        const char* what;
        Op op;
        float before, step, after;
        bool accepted;
    } cases[] = {
        {"deposit to the wallet exactly", RaiseDeposit, 99.f, 1.f, 100.f, false},
        {"deposit within", RaiseDeposit, 50.f, 10.f, 60.f, true},
        {"deposit past the wallet", RaiseDeposit, 90.f, 64.f, 100.f, false},
        {"deposit down to 0", LowerDeposit, 5.f, 5.f, 0.f, false},
        {"deposit down", LowerDeposit, 5.f, 3.f, 2.f, true},
        {"withdraw past the bank: its whole part", RaiseWithdraw, 990.f, 20.f, 1000.f, false},
        {"withdraw within", RaiseWithdraw, 990.f, 8.f, 998.f, true},
        {"withdraw below 0", LowerWithdraw, 3.f, 4.f, 0.f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool deposit = c.op == RaiseDeposit || c.op == LowerDeposit;
        // A reference to the shop's own field, so the line below sets the starting amount and the
        // check after the call reads what the call left there.
        float& amount = deposit ? shop->depositValue : shop->withdrawValue;
        amount = c.before;
        // A new capture for each case, so the count of refusals covers this one call.
        rt::LogCapture log;
        bool accepted = false;
        switch (c.op) {
            case RaiseDeposit: accepted = shop->IncreaseDepositValue(c.step); break;
            case LowerDeposit: accepted = shop->DecreaseDepositValue(c.step); break;
            case RaiseWithdraw: accepted = shop->IncreaseWithdrawValue(c.step); break;
            case LowerWithdraw: accepted = shop->DecreaseWithdrawValue(c.step); break;
        }
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(amount, c.after);
        EXPECT_EQ(Refusals(log), c.accepted ? 0 : 1);
    }
}

TEST_F(ShopTest, SubmittingDepositsAndWithdrawsAndKeepsTheAmounts) {
    BuildShop();
    engine.Step();
    Store(100.f, 0.f);
    // Of the 100 coins in the wallet, 80 count as gathered in play. Depositing all 100 must report
    // 80 to the leaderboard, not the full deposit.
    rt::Prefs::SetFloat(ConstStrings::InGameCollectedCoins, 80.f);
    // Entered directly, past the bounds that IncreaseDepositValue keeps, so submitting has to
    // check the wallet again by itself.
    shop->depositValue = 120.f;
    {
        rt::LogCapture log;
        EXPECT_FALSE(shop->SubmitDepositValue()) << "more than the wallet";
        EXPECT_EQ(Refusals(log), 1);
        EXPECT_EQ(Bank::Instance().GetWalletMoney(), 100.f);
    }
    shop->depositValue = 100.f;
    {
        rt::LogCapture log;
        EXPECT_TRUE(shop->SubmitDepositValue());
        EXPECT_EQ(log.Count("UpdatingFortuneLeaderboardWithScore: 80"), 1) << "the gathered part of the deposit";
        EXPECT_EQ(Refusals(log), 0);
    }
    EXPECT_EQ(shop->depositValue, 100.f) << "the amount stays for the panel to clear";
    EXPECT_EQ(Bank::Instance().GetDepositMoney(), 100.f);
    shop->withdrawValue = 150.f;
    rt::LogCapture log;
    EXPECT_FALSE(shop->SubmitWithdrawValue());
    EXPECT_EQ(Refusals(log), 1);
    // Leaves 100 - 60 = 40 in the bank, under the 50 that keeps the interest clock running.
    shop->withdrawValue = 60.f;
    EXPECT_TRUE(shop->SubmitWithdrawValue());
    EXPECT_EQ(Bank::Instance().GetWalletMoney(), 60.f);
    EXPECT_EQ(Bank::Instance().GetDepositMoney(), 40.f);
    // Read before the next frame, so submitting has to refresh the countdown itself; the step that
    // follows checks that the frame update agrees.
    EXPECT_EQ(Shown("Countdown"), "None") << "below 50 the clock has stopped";
    engine.Step();
    EXPECT_EQ(Shown("Countdown"), "None");
}

TEST_F(ShopTest, InterestFallsDueAndTheReadOutsShowItTheNextFrame) {
    Store(1000.f, 0.f);
    BuildShop();
    engine.Step();
    shop->depositValue = 1000.f;
    ASSERT_TRUE(shop->SubmitDepositValue());
    engine.Step();
    // A full period of 7200 seconds is left, which the countdown rounds up from 2 to 3 hours. The
    // test's clock moves only where it is set by hand, so stepping the engine uses up no time.
    EXPECT_EQ(Shown("Countdown"), " 3 Hours");
    now = now.AddSeconds(7200.5);
    engine.Step();
    EXPECT_FLOAT_EQ(Bank::Instance().GetDepositMoney(), 1020.f) << "paid in this frame";
    // The read-outs are written before the interest is paid within a frame, so they lag it by one.
    // Changing that order would break this check and the next.
    EXPECT_EQ(Shown("Bank"), "1000") << "shown as it was before the payment";
    EXPECT_EQ(Shown("Countdown"), "1 Sec") << "half a second overdue";
    engine.Step();
    EXPECT_EQ(Shown("Bank"), "1020");
    // The new period runs from the moment the payment was due, not from the frame that paid it:
    // 7200 - 0.5 leaves 7199.5 seconds, which reads 2 hours. Counting from the payment would leave
    // 7200 and read 3.
    EXPECT_EQ(Shown("Countdown"), " 2 Hours");
    // 2% of 1020 is 20.4, shown without the fraction.
    EXPECT_EQ(Shown("Next"), "20");
}

// Rows on either side of a limit pin it down: a bank of 9999 reaches nothing and 10000 reaches 2.
// A wallet of 500000 with an empty bank gives 4 and 5 but neither 2 nor 3. Number 7 needs attack 5
// and dash 3 together, and number 6 wants 14 items exactly, so 15 gives nothing.
TEST_F(ShopTest, AchievementsAreCheckedEveryFrameWithExactlyFourteenCosmetics) {
    const struct {
        float wallet, bank;
        int attack, dash, cosmetics;  // -2: not stored
        std::vector<std::string> reached;
    } cases[] = {
        {0.f, 9999.f, -2, -2, -2, {}},
        {0.f, 10000.f, -2, -2, -2, {"2"}},
        {100000.f, 100000.f, -2, -2, -2, {"2", "3", "4"}},
        {500000.f, 0.f, -2, -2, -2, {"4", "5"}},
        {0.f, 0.f, 5, 3, -2, {"7"}},
        {0.f, 0.f, 5, 2, -2, {}},
        {0.f, 0.f, -2, 3, -2, {}},
        {0.f, 0.f, -2, -2, 13, {}},
        {0.f, 0.f, -2, -2, 14, {"6"}},
        {0.f, 0.f, -2, -2, 15, {}},
    };
    const char* const ids[] = {"2", "3", "4", "5", "6", "7"};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wallet << "/" << c.bank << "/" << c.attack << "/" << c.dash << "/" << c.cosmetics);
        rt::Prefs::DeleteAll();
        // Clears away the last round's shop, which would otherwise go on checking and logging
        // beside the new one. The step lets the destruction take effect before anything is built
        // again.
        for (const auto& o : engine.objects()) rt::Destroy(o.get());
        engine.Step();
        ListenForSounds();
        BuildShop();
        engine.Step();
        // Capturing starts after the new shop's first frame, so only messages that follow the
        // values stored below are counted.
        rt::LogCapture log;
        Store(c.wallet, c.bank);
        if (c.attack != -2) rt::Prefs::SetInt(ConstStrings::CurrentAttackLevel, c.attack);
        if (c.dash != -2) rt::Prefs::SetInt(ConstStrings::CurrDashLevel, c.dash);
        if (c.cosmetics != -2) rt::Prefs::SetInt(ConstStrings::ItemsPurchased, c.cosmetics);
        engine.Step();
        for (const char* id : ids) {
            const bool expected = std::find(c.reached.begin(), c.reached.end(), id) != c.reached.end();
            // The space after the number keeps "2" from matching a longer number such as 20.
            EXPECT_EQ(log.Contains(std::string("Achievement ") + id + " "), expected) << "achievement " << id;
        }
        EXPECT_FALSE(rt::Prefs::HasKey(ConstStrings::AchievementTenThousandInBank)) << "reaching one stores nothing";
    }
}

TEST_F(ShopTest, DeveloperKeysActOnlyInDeveloperMode) {
    Store(100.f, 0.f);
    BuildShop();
    engine.Step();
    shop->depositValue = 100.f;
    ASSERT_TRUE(shop->SubmitDepositValue());
    const rt::DateTime applied = Bank::Instance().GetInterestAppliedDate();
    rt::Prefs::SetInt(ConstStrings::Life, 2);
    // Holds the key for one frame and releases it for another, so the next press is seen as a new
    // one.
    auto press = [&](rt::Key key) {
        rt::Input::SetKey(key, true);
        engine.Step();
        rt::Input::SetKey(key, false);
        engine.Step();
    };
    // The wallet is empty and a life count is stored, so an M or R that acted here would show in
    // the checks below.
    for (rt::Key key : {rt::Key::R, rt::Key::E, rt::Key::W, rt::Key::M}) press(key);
    EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::Life), 2) << "a stray R erases nothing";
    EXPECT_EQ(Bank::Instance().GetInterestAppliedDate(), applied);
    EXPECT_EQ(Bank::Instance().GetWalletMoney(), 0.f);

    rt::Platform::SetDeveloperMode(true);
    press(rt::Key::E);
    // The old date minus the new one is positive, so E moves the last payment 500 seconds into the
    // past and brings the next one nearer. W adds 10 more, hence 510 from the same starting date.
    EXPECT_DOUBLE_EQ(applied.SecondsSince(Bank::Instance().GetInterestAppliedDate()), 500.0);
    press(rt::Key::W);
    EXPECT_DOUBLE_EQ(applied.SecondsSince(Bank::Instance().GetInterestAppliedDate()), 510.0);
    press(rt::Key::M);
    EXPECT_EQ(Bank::Instance().GetWalletMoney(), 9999998.f);
    // Pressed last, because it erases the stored values that the other keys' checks rely on.
    press(rt::Key::R);
    EXPECT_FALSE(rt::Prefs::HasKey(ConstStrings::Life)) << "every key is gone";
    EXPECT_FALSE(rt::Prefs::HasKey(ConstStrings::BankMoney));
    EXPECT_EQ(Shown("Countdown"), "None") << "with the deposit gone the clock stops";
}

}  // namespace
