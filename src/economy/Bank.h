// The player's gold: the wallet, the deposit that earns interest in two-hour intervals of real time,
// the tally of gathered gold still in the wallet, and the stored form of the interest date.
#pragma once

#include "runtime/time/DateTime.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Every amount lives in the preference store and is read there on each call; the instance only holds
// the clock state, which it derives again from the store when the store is emptied or replaced.
// Operations that change several amounts save them as one commit. Main thread only.
class Bank {
public:
    using Clock = std::function<rt::DateTime()>;

    static constexpr float MaxMoney = 9999999.f;
    // Deposits below this earn nothing and stop the interest clock.
    static constexpr float MinStoredMoney = 50.f;
    static constexpr int MaxIntervals = 4;

    rt::DateTime currentDate;
    rt::DateTime startDate;
    float interestInterval = 7200.f;
    bool HasSomethingStored = false;

    // The process's bank, created on first use and never destroyed.
    static Bank& Instance();
    // A bank as a new process would make it (the instance is one of these).
    Bank();

    // The local date-time source for every bank; nullptr restores the device's clock.
    static void SetClock(Clock clock);
    static rt::DateTime LocalNow();

    float GetWalletMoney() const;
    float GetMoneyFromWallet() const { return GetWalletMoney(); }
    // Held at MaxMoney.
    void SetWalletMoney(float walletMoney);
    float GetDepositMoney() const;
    float GetBankMoney() const { return GetDepositMoney(); }
    void SetDepositMoney(float depositMoney);
    float GetInGameCollectedMoney() const;
    // Held at MaxMoney.
    void SetInGameCollectedMoney(float inGameMoney);

    // The stored date, or MinValue (no date) when none is stored or its text is damaged.
    rt::DateTime GetInterestAppliedDate();
    void SetInteresetAppliedDate(rt::DateTime interestAppliedDate);

    // Growth factor of one interval for a deposit of that size.
    static float GetRate(float depositMoney);

    // False, changing nothing, when refused.
    bool Deposit(float depositValue);
    bool Withdraw(float money);
    bool SpendMoneyFromWallet(float ammt);

    // Pays the intervals that are due, at most MaxIntervals per call; true if any was paid.
    bool TryToApplyInterest();
    void ApplyInterest(int numberOfIntervals, rt::DateTime interestAppliedDate);
    // Seconds left in the current interval (negative once one is due), or -1 while the clock is stopped.
    float SecondsTillNextReward();
    // Fraction of the current interval passed, or 0 while the clock is stopped.
    float PercentageTillNextPayment();
    // Move the stored date 500 s or 10 s earlier (developer keys); no stored date stays none.
    void SubtractTime();
    void SubtractTime2();

    // Stored form of a local date: bit 63 set (local), bit 62 clear, bits 0-61 the UTC instant in
    // ticks, written as signed decimal text (so always with a minus sign).
    static std::string DateToText(rt::DateTime local);
    // The local date of a stored text, or nullopt for a text not of that form.
    static std::optional<rt::DateTime> DateFromText(std::string_view text);

private:
    static Bank* mInstance;
    void MoveAppliedDate(double seconds);
    // After a delete-all (or another store), HasSomethingStored is what a new process would find.
    void FollowStore();
    std::uint64_t storeGeneration_ = 0;

    // Damaged date text already reported, so a value read every frame is logged once.
    std::optional<std::string> loggedDamage_;
};
