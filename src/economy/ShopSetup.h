// The shop screen's controller: keeps the wallet, bank, interest, level and lives read-outs current,
// owns the amounts entered in the deposit and withdraw panels, pays due interest while the shop is
// open and checks the economy achievements. One per shop scene.
#pragma once

#include <string>
#include <string_view>

#include "core/NumberText.h"
#include "runtime/scene/Component.h"
#include "social/Achievement.h"

namespace rt {
class Slider;
class Text;
}  // namespace rt
class Bank;

class ShopSetup : public rt::Component {
public:
    Bank* mInst = nullptr;
    rt::Ref<rt::Slider> InterestBar;
    rt::Ref<rt::Text> WalletDisp;
    rt::Ref<rt::Text> WalletPopUp;
    rt::Ref<rt::Text> BankMoney;
    rt::Ref<rt::Text> BankPopUp;
    rt::Ref<rt::Text> InterestRate;
    rt::Ref<rt::Text> NextInterestApplicationTimeDisp;
    std::string NotApplyingInterestMessage = "None";
    rt::Ref<rt::Text> AmountDisplay;
    rt::Ref<rt::Text> AttackLevelDisplay;
    rt::Ref<rt::Text> DashLevelDisplay;
    rt::Ref<rt::Text> LivesDisplay;
    rt::Ref<rt::GameObject> NotEnoughMoneyPanel;
    rt::Ref<rt::GameObject> CapPopUp;
    rt::Ref<rt::Text> DepositValueDisp;
    float depositValue = 0.f;
    rt::Ref<rt::Text> WithdrawValueDisp;
    float withdrawValue = 0.f;
    int MaxAttackLevel = 5;
    int MaxDashLevel = 3;

    Achievement achievementTenThousand = Achievement::FromCatalogue(AchievementNumber::TenThousandInBank);
    Achievement achievementOneHundredThousand = Achievement::FromCatalogue(AchievementNumber::OneHundredThousandInBank);
    Achievement achievementTwoHundredThousand = Achievement::FromCatalogue(AchievementNumber::TwoHundredThousandInTotal);
    Achievement achievementFiveHundredThousand = Achievement::FromCatalogue(AchievementNumber::FiveHundredThousandInTotal);
    Achievement achievementAllCustomizablePurchased =
        Achievement::FromCatalogue(AchievementNumber::AllCustomizablesPurchased);
    Achievement achievementAllSkillsPurchased = Achievement::FromCatalogue(AchievementNumber::AllSkillsPurchased);

    // Cosmetics a player can own: the all-customizables achievement wants exactly this many.
    static constexpr int AllCustomizables = 14;

    // The shop scene's controller, or null outside the shop.
    static ShopSetup* Instance() { return mInstance.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

    // Refreshes every read-out that is set, then pays the interest that is due.
    void UpdateUI();
    void AchievementsCheck();

    // Each returns false, with the refusal sound, when it meets its bound (the wallet, the bank or 0).
    bool IncreaseDepositValue(float inc);
    bool DecreaseDepositValue(float dec);
    bool IncreaseWithdrawValue(float inc);
    bool DecreaseWithdrawValue(float dec);
    // False, with the refusal sound, when the bank refuses the amount.
    bool SubmitDepositValue();
    bool SubmitWithdrawValue();
    void SetDepositValue(float val) { depositValue = val; }
    void ResetDepositValue() { depositValue = 0.f; }
    void SetWithdrawValue(float val) { withdrawValue = val; }
    void ResetWithdrawValue() { withdrawValue = 0.f; }

    // The gold one interval would add to the present deposit.
    float CalculateNextAmount() const;
    // NotApplyingInterestMessage while the clock is stopped (-1), else "12 Secs", "5 Mins" or
    // " 2 Hours", each count rounded up. Valid until the next call.
    std::string_view FormatTimeTillNextReward(float TotalSeconds);
    static bool isPlural(float number, float divisionNumber);
    static int RoundUp(float number);
    // The rate as shown: "0%" for no interest, else the factor's hundredths digit ("2%", "8%").
    static std::string_view RateText(float factor);

    static void PlayInvalidSound();
    void ActivateCapPopUp();

private:
    void DebugKeys();
    // `amount` + `inc`, or `atLimit` with the refusal sound once that reaches `limit`.
    static bool Raise(float& amount, float inc, float limit, float atLimit);
    // `amount` - `dec`, or 0 with the refusal sound once that reaches 0.
    static bool Lower(float& amount, float dec);
    // `before`, `n` and `after` in the line buffer, valid until the next use.
    std::string_view Line(const char* before, int n, const char* after);
    Bank& TheBank();

    static inline rt::Ref<ShopSetup> mInstance;
    NumberText number_;
    char line_[64] = {};
};
