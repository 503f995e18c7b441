// The bank's limits, tiers, interest clock over real time (with the clock moved by hand), spending
// against the gathered-gold tally, and the stored date text.
#include "economy/Bank.h"

#include "core/ConstStrings.h"
#include "runtime/log/Log.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "support/KilledAtFirstCommit.h"
#include "support/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using rt::DateTime;

// Checks the Bank's arithmetic and its interest clock against a time that moves only when a test
// says so. Amounts, the gathered tally and the interest date live in the preferences, here an
// in-memory store, and the Bank reads them from there. A typical test stores amounts, deposits to
// start the clock, advances the time and calls TryToApplyInterest, then compares money, date and
// remaining seconds. Dates are local civil times while their stored text names a UTC instant, so
// the time zone is set as well.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return *DateTime::FromCivil(y, mo, d, h, mi, s); }

constexpr double kHour = 3600.0;

class BankTest : public ::testing::Test {
protected:
    BankTest() : zone(kCentralEurope) {
        rt::Prefs::Install(store.get());
        // The clock is shared by all banks and reads this fixture's now through the captured
        // pointer, so the destructor must take it away before the fixture is gone.
        Bank::SetClock([this] { return now; });
    }
    ~BankTest() override { Bank::SetClock(nullptr); }

    // Writes straight to the preferences, past the Bank's own checks, so a case can start from any
    // state. It leaves the interest date alone, and an existing Bank sees the new amounts at its
    // next call.
    void Store(float wallet, float deposit, float tally = 0.f) {
        rt::Prefs::SetFloat(ConstStrings::WalletMoney, wallet);
        rt::Prefs::SetFloat(ConstStrings::BankMoney, deposit);
        rt::Prefs::SetFloat(ConstStrings::InGameCollectedCoins, tally);
    }
    void Advance(double seconds) { now = now.AddSeconds(seconds); }
    // Counts only errors that name the stored date's key, so other log lines cannot disturb the
    // result.
    static int DateErrors(const rt::LogCapture& log) {
        int n = 0;
        for (const auto& line : log.Lines())
            if (line.level == rt::LogLevel::Error && line.text.find("LAST_SAVE_INTERVAL") != std::string::npos) ++n;
        return n;
    }

    ScopedTimeZone zone;
    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    DateTime now = At(2024, 3, 10, 9);
};

TEST_F(BankTest, RateTiersAreStrictAtTheirLowerBounds) {
    // Each bound is tried at its value and just above it: 2000 still earns 2%, 2000.5 already 3%.
    const struct {
        float deposit;
        float rate;
    } cases[] = {
        {0.f, 1.0f},      {50.f, 1.0f},      {50.5f, 1.02f},    {2000.f, 1.02f},   {2000.5f, 1.03f},
        {5000.f, 1.03f},  {5000.5f, 1.05f},  {10000.f, 1.05f},  {10000.5f, 1.06f}, {20000.f, 1.06f},
        {20000.5f, 1.08f}, {9999999.f, 1.08f},
    };
    for (const auto& c : cases) EXPECT_EQ(Bank::GetRate(c.deposit), c.rate) << c.deposit;
}

TEST_F(BankTest, InterestCompoundsAndChoosesTheTierAgainEachInterval) {
    // The rate is looked up again for each interval: 1990 * 1.02 = 2029.8, then * 1.03 = 2090.694.
    // The last case would reach 10798920 and is held at the limit.
    const struct {
        float deposit;
        int intervals;
        float expected;
    } cases[] = {
        {1000.f, 1, 1020.f},
        {1000.f, 4, 1082.43216f},
        {1990.f, 1, 2029.8f},
        {1990.f, 2, 2090.694f},  // past 2000 after the first interval: 3% from then on
        {50.f, 4, 50.f},
        {50.5f, 1, 51.51f},
        {9999000.f, 1, 9999999.f},
    };
    for (const auto& c : cases) {
        Store(0.f, c.deposit);
        const DateTime applied = At(2024, 3, 1, 12);
        Bank bank;
        bank.ApplyInterest(c.intervals, applied);
        EXPECT_FLOAT_EQ(bank.GetDepositMoney(), c.expected) << c.deposit << " x" << c.intervals;
        // The date moves by two hours per interval even where the rate is 1 and no gold is added;
        // four intervals take noon to 20:00.
        EXPECT_EQ(bank.GetInterestAppliedDate(), applied.AddSeconds(7200.0 * c.intervals));
    }
}

TEST_F(BankTest, DepositsWithinTheWalletAndTheLimitAreAccepted) {
    // Every ordering comparison with NaN is false, so a check that only looked for amounts too
    // large or too small would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float wallet, deposit, amount;
        bool accepted;
    } cases[] = {
        {100.f, 0.f, 100.f, true},  {100.f, 0.f, 100.5f, false},    {100.f, 0.f, 0.f, false},
        {100.f, 0.f, -5.f, false},  {100.f, 9999990.f, 9.f, true},  {100.f, 9999990.f, 10.f, false},
        {100.f, 0.f, nan, false},
    };
    // A deposit that does not fit is refused whole, not trimmed: 9999990 + 10 passes the limit by
    // one, and both amounts stay as they were.
    for (const auto& c : cases) {
        Store(c.wallet, c.deposit);
        Bank bank;
        EXPECT_EQ(bank.Deposit(c.amount), c.accepted) << c.deposit << " + " << c.amount;
        EXPECT_EQ(bank.GetWalletMoney(), c.accepted ? c.wallet - c.amount : c.wallet);
        EXPECT_EQ(bank.GetDepositMoney(), c.accepted ? c.deposit + c.amount : c.deposit);
    }
}

TEST_F(BankTest, DepositTakesTheGatheredPartIntoTheFortuneScore) {
    // Of the 100 in the wallet, 80 were gathered. A deposit moves the smaller of its amount and
    // the tally into the score: first 30, then the remaining 50 out of 70.
    Store(100.f, 0.f, 80.f);
    Bank bank;
    ASSERT_TRUE(bank.Deposit(30.f));
    EXPECT_EQ(bank.GetInGameCollectedMoney(), 50.f);
    EXPECT_EQ(rt::Prefs::GetFloat(ConstStrings::FortuneLeaderboardScore), 30.f);
    ASSERT_TRUE(bank.Deposit(70.f));  // only 50 of it was gathered
    EXPECT_EQ(bank.GetInGameCollectedMoney(), 0.f);
    EXPECT_EQ(rt::Prefs::GetFloat(ConstStrings::FortuneLeaderboardScore), 80.f);
    EXPECT_EQ(bank.GetWalletMoney(), 0.f);
    EXPECT_EQ(bank.GetDepositMoney(), 100.f);
}

TEST_F(BankTest, SpendingKeepsTheTallyWithinTheWallet) {
    // Gold that was not gathered is spent first, so the tally falls only when the wallet drops
    // below it. Spending 10 leaves 90 and the tally at 80; spending 50 leaves 50 and pulls the
    // tally down to 50.
    const struct {
        float amount;
        bool paid;
        float wallet, tally;
    } cases[] = {
        {50.f, true, 50.f, 50.f},     {10.f, true, 90.f, 80.f},   {20.f, true, 80.f, 80.f},
        {100.f, true, 0.f, 0.f},      {100.5f, false, 100.f, 80.f}, {-10.f, false, 100.f, 80.f},
        {std::numeric_limits<float>::infinity(), false, 100.f, 80.f},
    };
    for (const auto& c : cases) {
        Store(100.f, 0.f, 80.f);
        Bank bank;
        EXPECT_EQ(bank.SpendMoneyFromWallet(c.amount), c.paid) << c.amount;
        EXPECT_EQ(bank.GetWalletMoney(), c.wallet) << c.amount;
        EXPECT_EQ(bank.GetInGameCollectedMoney(), c.tally) << c.amount;
    }
}

TEST_F(BankTest, AmountsAreHeldAtTheLimitExceptTheDepositSetter) {
    Bank bank;
    // The number lies below 2^24, so a float holds it exactly and the stored value can be compared
    // for equality.
    bank.SetWalletMoney(12345678.f);
    bank.SetInGameCollectedMoney(12345678.f);
    bank.SetDepositMoney(12345678.f);
    EXPECT_EQ(bank.GetWalletMoney(), 9999999.f);
    EXPECT_EQ(bank.GetInGameCollectedMoney(), 9999999.f);
    EXPECT_EQ(rt::Prefs::GetFloat(ConstStrings::BankMoney), 12345678.f) << "stored as given";
    EXPECT_EQ(bank.GetDepositMoney(), 9999999.f) << "but no amount is read beyond the limit";

    // The wallet has room for exactly 999: a withdrawal of 1000 would make 10000000, one past the
    // limit.
    Store(9999000.f, 2000.f);
    EXPECT_FALSE(bank.Withdraw(1000.f)) << "the wallet would pass the limit";
    EXPECT_FALSE(bank.Withdraw(2001.f)) << "more than the deposit";
    EXPECT_FALSE(bank.Withdraw(-10.f));
    EXPECT_TRUE(bank.Withdraw(999.f));
    EXPECT_EQ(bank.GetWalletMoney(), 9999999.f);
    EXPECT_EQ(bank.GetDepositMoney(), 1001.f);
}

TEST_F(BankTest, FiftyStartsTheClockAndFortyNineDoesNot) {
    Store(100.f, 0.f);
    Bank bank;
    // Below 50 no date is written at all; -1 seconds stands for no payment coming.
    ASSERT_TRUE(bank.Deposit(49.f));
    EXPECT_FALSE(bank.HasSomethingStored);
    EXPECT_FALSE(rt::Prefs::HasKey(ConstStrings::LastSaveInterval));
    EXPECT_EQ(bank.SecondsTillNextReward(), -1.f);
    EXPECT_EQ(bank.PercentageTillNextPayment(), 0.f);

    Advance(kHour);
    // The total decides, not the size of this deposit: 49 + 1 reaches 50. The clock counts from
    // now, not from the first deposit an hour earlier.
    ASSERT_TRUE(bank.Deposit(1.f));
    EXPECT_TRUE(bank.HasSomethingStored);
    EXPECT_EQ(bank.GetInterestAppliedDate(), now);
    Advance(2 * kHour + 1);
    // True means that an interval was applied, not that gold was added: at 50 the rate is 1, so
    // the amount stays.
    EXPECT_TRUE(bank.TryToApplyInterest());
    EXPECT_EQ(bank.GetDepositMoney(), 50.f) << "50 earns nothing";
}

TEST_F(BankTest, OnlyMoreThanAWholeIntervalPays) {
    Store(100.f, 0.f);
    Bank bank;
    ASSERT_TRUE(bank.Deposit(50.5f));
    // Exactly one interval has passed: nothing is left to wait for, yet the comparison is strict
    // and the payment needs a moment more.
    Advance(7200.0);
    EXPECT_FALSE(bank.TryToApplyInterest());
    EXPECT_EQ(bank.SecondsTillNextReward(), 0.f);
    Advance(0.001);
    EXPECT_TRUE(bank.TryToApplyInterest());
    EXPECT_FLOAT_EQ(bank.GetDepositMoney(), 51.51f);
}

TEST_F(BankTest, TwentyFourHoursAwayPayFourIntervalsPerTry) {
    Store(1000.f, 0.f);
    Bank bank;
    const DateTime start = now;
    ASSERT_TRUE(bank.Deposit(1000.f));
    // A day holds twelve intervals and one try applies at most four, so three tries of eight hours
    // each catch up. The date then equals now, and the fourth try finds nothing due with a full
    // interval ahead.
    Advance(24 * kHour);
    const float expected[] = {1082.43216f, 1171.6594f, 1268.2418f};
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_TRUE(bank.TryToApplyInterest()) << "frame " << frame;
        EXPECT_FLOAT_EQ(bank.GetDepositMoney(), expected[frame]) << "frame " << frame;
        EXPECT_EQ(bank.GetInterestAppliedDate(), start.AddSeconds(8 * kHour * (frame + 1)));
    }
    EXPECT_FALSE(bank.TryToApplyInterest());
    EXPECT_EQ(bank.SecondsTillNextReward(), 7200.f);
}

TEST_F(BankTest, NineHoursAwayCarryTheHalfIntervalOver) {
    Store(1000.f, 0.f);
    Bank bank;
    const DateTime start = now;
    ASSERT_TRUE(bank.Deposit(1000.f));
    // Nine hours are four and a half intervals. Four are paid and the date moves by eight hours
    // rather than to now, so the ninth hour still counts towards the next payment.
    Advance(9 * kHour);
    EXPECT_TRUE(bank.TryToApplyInterest());
    EXPECT_FALSE(bank.TryToApplyInterest());
    EXPECT_EQ(bank.GetInterestAppliedDate(), start.AddSeconds(8 * kHour));
    EXPECT_FLOAT_EQ(bank.GetDepositMoney(), 1082.43216f);
    EXPECT_EQ(bank.SecondsTillNextReward(), 3600.f);
    EXPECT_FLOAT_EQ(bank.PercentageTillNextPayment(), 0.5f);
}

TEST_F(BankTest, TheClockStopsBelowFiftyAndRestartsFromTheNewDeposit) {
    Store(0.f, 0.f);
    rt::Prefs::SetFloat(ConstStrings::WalletMoney, 100.f);
    Bank bank;
    ASSERT_TRUE(bank.Deposit(100.f));
    const DateTime first = now;
    Advance(kHour);
    // This leaves 49, which stops the clock but keeps the old date in the store.
    ASSERT_TRUE(bank.Withdraw(51.f));
    EXPECT_FALSE(bank.HasSomethingStored);
    EXPECT_EQ(bank.GetInterestAppliedDate(), first) << "stopping leaves the date";
    EXPECT_EQ(bank.SecondsTillNextReward(), -1.f);

    Advance(5 * kHour);
    // Reaching 50 again must overwrite the old date; otherwise the six hours since the first
    // deposit would count as three intervals. Since 50 earns nothing anyway, the refusal below is
    // what tells the two apart.
    ASSERT_TRUE(bank.Deposit(1.f));
    EXPECT_TRUE(bank.HasSomethingStored);
    EXPECT_EQ(bank.GetInterestAppliedDate(), now);
    EXPECT_FALSE(bank.TryToApplyInterest()) << "the six hours before the restart earn nothing";
    EXPECT_EQ(bank.GetDepositMoney(), 50.f);
}

TEST_F(BankTest, ANewProcessDerivesTheClockFromTheStoredDeposit) {
    Store(100.f, 0.f);
    // The temporary Bank is gone after this line, so the next one has only the preferences to go
    // by.
    ASSERT_TRUE(Bank().Deposit(100.f));
    const DateTime deposited = now;
    Advance(3 * kHour);

    Bank restarted;
    EXPECT_TRUE(restarted.HasSomethingStored);
    EXPECT_EQ(restarted.startDate, now);
    // Three hours hold one whole interval: 100 becomes 102, the date moves two hours on, and one
    // hour of waiting is left.
    EXPECT_TRUE(restarted.TryToApplyInterest());
    EXPECT_FLOAT_EQ(restarted.GetDepositMoney(), 102.f);
    EXPECT_EQ(restarted.GetInterestAppliedDate(), deposited.AddSeconds(2 * kHour));
    EXPECT_EQ(restarted.SecondsTillNextReward(), 3600.f);

    Store(0.f, 49.f);
    EXPECT_FALSE(Bank().HasSomethingStored);
}

// After a delete-all (the erase-data button, the shop's debug key) the bank is as a new process would
// find it: no clock while nothing is deposited, and the next deposit starts one and earns.
TEST_F(BankTest, AfterADeleteAllTheBankReadsItsStateFromTheStore) {
    Store(100.f, 0.f);
    ASSERT_TRUE(Bank::Instance().Deposit(100.f));
    ASSERT_TRUE(Bank::Instance().HasSomethingStored);
    // The shared instance has just marked something as stored; with the preferences emptied behind
    // its back it must not go on believing that.
    rt::Prefs::DeleteAll();
    EXPECT_FALSE(Bank::Instance().HasSomethingStored);
    EXPECT_EQ(Bank::Instance().SecondsTillNextReward(), -1.f);

    Advance(kHour);
    rt::Prefs::SetFloat(ConstStrings::WalletMoney, 100.f);
    Bank& bank = Bank::Instance();
    ASSERT_TRUE(bank.Deposit(100.f));
    EXPECT_EQ(bank.GetInterestAppliedDate(), now) << "the deposit starts the clock";
    EXPECT_EQ(bank.SecondsTillNextReward(), 7200.f);
    Advance(2 * kHour + 1);
    EXPECT_TRUE(bank.TryToApplyInterest());
    EXPECT_FLOAT_EQ(bank.GetDepositMoney(), 102.f);
}

// Each of the bank's moves reaches the disk as one commit: a process killed right after its first
// commit has saved the whole move.
TEST_F(BankTest, EachMoveOfGoldIsSavedAsOneCommit) {
    // Each move changes more than one stored value, so a split save would show. Spending 90, for
    // instance, leaves 10 in the wallet and also pulls the tally from 80 down to 10.
    const struct {
        const char* name;
        std::function<void(Bank&)> move;
    } moves[] = {
        {"deposit", [](Bank& b) { EXPECT_TRUE(b.Deposit(60.f)); }},
        {"withdrawal", [](Bank& b) { EXPECT_TRUE(b.Withdraw(70.f)); }},
        {"spending", [](Bank& b) { EXPECT_TRUE(b.SpendMoneyFromWallet(90.f)); }},
        {"interest", [](Bank& b) { EXPECT_TRUE(b.TryToApplyInterest()); }},
    };
    // The same start is written to the memory store and to the file. A date three hours back makes
    // one interval due, which the interest move needs.
    auto start = [this] {
        Store(100.f, 80.f, 80.f);
        rt::Prefs::SetFloat(ConstStrings::FortuneLeaderboardScore, 5.f);
        rt::Prefs::SetString(ConstStrings::LastSaveInterval, Bank::DateToText(now.AddSeconds(-3 * kHour)));
    };
    // Joins all the values a move may touch into one text for a single comparison; -1 marks an
    // amount that is not stored.
    auto saved = [] {
        std::string s;
        for (const char* k : {ConstStrings::WalletMoney, ConstStrings::BankMoney, ConstStrings::InGameCollectedCoins,
                              ConstStrings::FortuneLeaderboardScore})
            s += std::to_string(rt::Prefs::GetFloat(k, -1.f)) + " ";
        return s + rt::Prefs::GetString(ConstStrings::LastSaveInterval);
    };
    const fs::path dir = fs::temp_directory_path() / ("quendral-bank-" + std::to_string(getpid()));
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        start();
        // The move runs in memory first to give the expected result. The clock stands still in
        // this test, so the date texts of both runs can match.
        Bank inMemory;
        m.move(inMemory);
        const std::string whole = saved();

        fs::remove_all(dir);
        {
            // The starting amounts are written and this store is closed before the move opens the
            // file, so the first commit of the killed process belongs to the move.
            rt::PrefStore disk(dir / "prefs.db");
            rt::Prefs::Install(&disk);
            start();
        }
        EXPECT_TRUE(KilledAtFirstCommit(dir / "prefs.db", [&](rt::PrefStore&) {
            Bank bank;
            m.move(bank);
        }));
        rt::PrefStore disk(dir / "prefs.db");
        rt::Prefs::Install(&disk);
        // If a deposit of 60 were saved in two commits, the file could show the wallet down to 40
        // with the bank still at 80.
        EXPECT_EQ(saved(), whole);
        // The disk store ends with this pass of the loop, so the fixture's store goes back in
        // first; the next case also writes its start there.
        rt::Prefs::Install(store.get());
    }
    fs::remove_all(dir);
}

TEST_F(BankTest, NothingDepositedOrNoDatePaysNothing) {
    Bank bank;
    // Years go by, so elapsed time alone would be plenty for a payment.
    now = At(2030, 1, 1);
    EXPECT_FALSE(bank.TryToApplyInterest()) << "no deposit";
    Store(0.f, 500.f);
    // The absent date must not be taken for a very early one, which would make interest due at
    // once.
    EXPECT_FALSE(bank.TryToApplyInterest()) << "a deposit but no date";
    EXPECT_EQ(bank.GetDepositMoney(), 500.f);
}

TEST_F(BankTest, DeveloperKeysMoveTheStoredDateEarlier) {
    Bank bank;
    bank.SubtractTime();
    EXPECT_FALSE(rt::Prefs::HasKey(ConstStrings::LastSaveInterval)) << "no date stays none";
    bank.SetInteresetAppliedDate(now);
    bank.SubtractTime();
    bank.SubtractTime2();
    // The two keys together take off 510 seconds; only their sum is checked.
    EXPECT_EQ(bank.GetInterestAppliedDate(), now.AddSeconds(-510.0));
}

TEST_F(BankTest, DateTextIsNegativeAndNamesTheUtcInstant) {
    // 2024-01-01 00:00 UTC is 638396640000000000 ticks; bit 63 makes it negative.
    ScopedTimeZone::Set("UTC0");
    // The text is the tick count with bit 63 set, read as a signed number: 638396640000000000 -
    // 2^63 = -8584975396854775808.
    EXPECT_EQ(Bank::DateToText(At(2024, 1, 1)), "-8584975396854775808");
    ScopedTimeZone::Set(kCentralEurope);
    // One hour is 36000000000 ticks of 100 ns, which is the difference from the text above.
    EXPECT_EQ(Bank::DateToText(At(2024, 1, 1)), "-8584975432854775808") << "local midnight is 23:00 UTC";
    EXPECT_EQ(Bank::DateFromText("-8584975396854775808"), At(2024, 1, 1, 1));
}

TEST_F(BankTest, DateTextRoundTripsInEveryZone) {
    // In this notation the sign is reversed: "<+14>-14" lies fourteen hours ahead of UTC,
    // "<-12>12" twelve behind. They are the far ends on either side.
    const char* zones[] = {"UTC0", kCentralEurope, kUsEastern, "<+14>-14", "<-12>12"};
    // The dates reach to both ends of the calendar. The smallest one, in a zone ahead of UTC,
    // names an instant before the first date and must still come back. The fraction 0.1234567 s is
    // 1234567 ticks, so it needs the full precision.
    const DateTime dates[] = {At(2024, 1, 1),         At(2024, 7, 1, 13, 5, 7), At(1999, 12, 31, 23, 59, 59),
                              At(9999, 12, 30),       At(1, 1, 2),              DateTime::MinValue(),
                              At(2024, 3, 10, 9).AddSeconds(0.1234567)};
    for (const char* tz : zones) {
        ScopedTimeZone::Set(tz);
        for (const DateTime& d : dates) {
            const std::string text = Bank::DateToText(d);
            EXPECT_EQ(text.front(), '-') << tz << " " << d.ToString();
            EXPECT_EQ(Bank::DateFromText(text), d) << tz << " " << d.ToString() << " as " << text;
        }
    }
}

TEST_F(BankTest, AStoredDateReadsInTheZoneOfTheReader) {
    Bank bank;
    bank.SetInteresetAppliedDate(At(2024, 1, 15, 12));  // 11:00 UTC
    // The stored instant stays the same and only its local reading changes: 11:00 UTC is 6:00 in
    // the eastern winter.
    ScopedTimeZone::Set(kUsEastern);
    EXPECT_EQ(bank.GetInterestAppliedDate(), At(2024, 1, 15, 6));
}

TEST_F(BankTest, DamagedDateTextIsNoDateLoggedOnce) {
    const char* damaged[] = {
        "",
        "yesterday",
        "-8584975396854775808x",
        " -8584975396854775808",
        "+1",
        "-99999999999999999999",  // beyond 64 bits
        "638396640000000000",     // no local mark
        "-4611686018427387904",   // both kind bits set
        "-5223372036854775808",   // ticks beyond year 9999
    };
    for (const char* text : damaged) {
        // A deposit of 1000 would earn at any payment, so its staying unchanged shows that a
        // damaged date pays nothing.
        Store(100.f, 1000.f);
        rt::Prefs::SetString(ConstStrings::LastSaveInterval, text);
        rt::LogCapture log;
        Bank bank;
        // Every pass asks for the date twice, as a game asking each frame would, and still just
        // one error may be logged for the text.
        for (int frame = 0; frame < 5; ++frame) {
            EXPECT_FALSE(bank.TryToApplyInterest()) << text;
            EXPECT_EQ(bank.GetInterestAppliedDate(), DateTime::MinValue()) << text;
        }
        EXPECT_EQ(bank.GetDepositMoney(), 1000.f) << text;
        EXPECT_EQ(DateErrors(log), 1) << "'" << text << "'";
    }
}

TEST_F(BankTest, ADepositAfterDamageStoresASoundDate) {
    Store(100.f, 0.f);
    rt::Prefs::SetString(ConstStrings::LastSaveInterval, "garbage");
    rt::LogCapture log;
    Bank bank;
    // Starting the clock replaces the damaged text with the current time without reporting it, and
    // interest then runs as usual.
    ASSERT_TRUE(bank.Deposit(100.f));
    EXPECT_EQ(bank.GetInterestAppliedDate(), now);
    Advance(2 * kHour + 1);
    EXPECT_TRUE(bank.TryToApplyInterest());
    EXPECT_EQ(DateErrors(log), 0);
}

// State such as HasSomethingStored sits in the object, so callers must all reach the same one.
TEST(BankInstanceTest, IsOneInstanceForTheProcess) { EXPECT_EQ(&Bank::Instance(), &Bank::Instance()); }

}  // namespace
