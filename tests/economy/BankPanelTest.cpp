// The deposit and withdraw panels' buttons: hold-to-repeat with its step doubling at both gaps,
// a fresh press starting again at 1; the all buttons at and below the 9999999 limit; and the
// single-action buttons, which do nothing outside the shop.
#include "economy/ShopFixture.h"
#include "economy/UIDecreaseWithdrawValue.h"
#include "economy/UIDepositAll.h"
#include "economy/UIIncreaseDepositValue.h"
#include "economy/UIIncreaseWithdrawValue.h"
#include "economy/UIOpenDepositPanel.h"
#include "economy/UISubmitDepositValue.h"
#include "economy/UIWipeWithdrawAmount.h"
#include "economy/UIWithdrawAll.h"
#include "runtime/time/Time.h"

#include <cmath>
#include <vector>

namespace {

using shoptest::ShopTest;

// Presses the bank panels' buttons and reads the effect from the shop's depositValue and
// withdrawValue. The ShopTest base supplies the engine, the stored amounts, the shop and the count
// of refusal sounds; a test builds the shop and its buttons, then steps frames so that held
// buttons can repeat. Button clicks change only the pending amount, and gold moves when that
// amount is submitted.
class BankPanelTest : public ShopTest {
protected:
    template <class T>
    T* Button() {
        // Each call makes a separate object that belongs to the scene, so the returned pointer is
        // borrowed and dies with that object.
        return rt::GameObject::Create("Button")->AddComponent<T>();
    }
};

// While held, each application adds the step of its moment: 1, then doubled at every gap after the
// press, never more often than every 0.08 s.
TEST_F(BankPanelTest, HoldingDoublesTheStepAtEveryGapAndAPressStartsAgainAtOne) {
    const struct {
        const char* what;
        float gap;
        bool deposit;
    } cases[] = {{"deposit plus", 0.4f, true}, {"withdraw plus", 0.3f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The second case starts from an empty scene: the first case's objects are destroyed and a
        // frame is stepped before sounds, amounts and shop are set up again.
        for (const auto& o : engine.objects()) rt::Destroy(o.get());
        engine.Step();
        ListenForSounds();
        // A million on each side is far more than two seconds of doubling can reach, so no ceiling
        // cuts a step short.
        Store(1e6f, 1e6f);
        BuildShop();
        // The two button types are unrelated to the conditional operator, so both branches are
        // cast to the base they share.
        UIHoldBase* button = c.deposit ? static_cast<UIHoldBase*>(Button<UIIncreaseDepositValue>())
                                       : static_cast<UIHoldBase*>(Button<UIIncreaseWithdrawValue>());
        engine.StepFrames(10);
        float& amount = c.deposit ? shop->depositValue : shop->withdrawValue;
        const float pressedAt = rt::Time::time();
        button->OnPress(true);
        struct Applied {
            float at, step;
        };
        std::vector<Applied> applied;
        for (int frame = 0; frame < 120; ++frame) {
            // The step is read off as the change of the amount within one frame; a frame without
            // change is a wait between applications. Whole numbers of this size are exact in a
            // float, so the difference is too.
            const float before = amount;
            engine.Step();
            if (amount != before) applied.push_back({rt::Time::time() - pressedAt, amount - before});
        }
        // At 60 frames a second the 0.08 s spacing comes to five frames, so 120 frames hold about
        // 24 applications; 15 leaves room.
        ASSERT_GE(applied.size(), 15u);
        EXPECT_EQ(applied.front().step, 1.f);
        // One and a half frames admit the first frame after the press, with rounding, but not the
        // second.
        EXPECT_LE(applied.front().at, 1.5f / 60.f) << "the first step lands with the press";
        for (size_t i = 0; i < applied.size(); ++i) {
            // The logarithm gives the number of doublings so far. A step of 8 gives 3, so with a
            // gap of 0.4 s it may come no earlier than 1.2 s and no later than 4 * (0.4 + 1/60),
            // about 1.67 s.
            const float doublings = std::log2(applied[i].step);
            EXPECT_EQ(doublings, std::floor(doublings)) << "a power of two";
            EXPECT_GE(applied[i].at, doublings * c.gap) << "step " << applied[i].step << " not before its gap";
            // Each gap ends in the first frame after it has passed, so a frame of lateness per gap adds up.
            EXPECT_LE(applied[i].at, (doublings + 1.f) * (c.gap + 1.f / 60.f)) << "step " << applied[i].step << " in time";
            if (i > 0) {
                EXPECT_GE(applied[i].at - applied[i - 1].at, 0.08f) << "spaced";
            }
        }
        // With a gap of 0.4 s, 1.8 / 0.4 = 4.5 rounds down to 4 doublings, so the last step must
        // be at least 16.
        EXPECT_GE(applied.back().step, std::exp2(std::floor(1.8f / c.gap))) << "still doubling after 1.8 s";

        button->OnPress(false);
        const float released = amount;
        engine.StepFrames(10);
        EXPECT_EQ(amount, released) << "nothing while released";
        button->OnPress(true);
        engine.Step();
        EXPECT_EQ(amount, released + 1.f) << "a new press starts at 1";
        EXPECT_EQ(button->GetIncrement(), 1.f);
        button->OnPress(false);
    }
}

TEST_F(BankPanelTest, HoldingMinusStopsAtZeroWithTheRefusalSound) {
    Store(0.f, 500.f);
    BuildShop();
    auto* minus = Button<UIDecreaseWithdrawValue>();
    engine.Step();
    shop->withdrawValue = 3.f;
    rt::LogCapture log;
    // The amount starts at 3 and the button stays held for half a second, so presses go on after
    // zero is reached; those must leave the amount at zero and be refused aloud.
    minus->OnPress(true);
    engine.StepFrames(30);
    EXPECT_EQ(shop->withdrawValue, 0.f);
    EXPECT_GE(Refusals(log), 1);
}

TEST_F(BankPanelTest, AllButtonsTakeEverythingOrWhatFitsUnderTheLimit) {
    // The bank and the wallet share the limit of 9999999. Depositing 100 onto 9999990 leaves room
    // for 9, so 9 is offered and the pop-up appears; dropping the 0.6 of 1000.6 is mere rounding
    // and shows none.
    const struct {
        const char* what;
        bool deposit;
        float wallet, bank, amount;
        bool capped;
    } cases[] = {
        {"deposit the wallet", true, 300.f, 0.f, 300.f, false},
        {"deposit 9 short of the limit", true, 100.f, 9999990.f, 9.f, true},
        {"withdraw the bank's whole part", false, 0.f, 1000.6f, 1000.f, false},
        {"withdraw 9 short of the limit", false, 9999990.f, 100.f, 9.f, true},
    };
    BuildShop();
    auto* depositAll = Button<UIDepositAll>();
    auto* withdrawAll = Button<UIWithdrawAll>();
    engine.Step();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases use one shop, so a pop-up raised by the second would otherwise still be
        // showing in the third.
        shop->CapPopUp->SetActive(false);
        Store(c.wallet, c.bank);
        if (c.deposit) depositAll->OnClick(); else withdrawAll->OnClick();
        EXPECT_EQ(c.deposit ? shop->depositValue : shop->withdrawValue, c.amount);
        EXPECT_EQ(shop->CapPopUp->activeSelf(), c.capped);
    }
    // The capped deposit goes through: the bank then holds exactly the limit.
    Store(100.f, 9999990.f);
    // The button offers 9 and submitting it gives 9999990 + 9, which a float holds exactly, so the
    // limit can be compared for equality.
    depositAll->OnClick();
    EXPECT_TRUE(shop->SubmitDepositValue());
    EXPECT_EQ(Bank::Instance().GetDepositMoney(), Bank::MaxMoney);
}

TEST_F(BankPanelTest, OpeningAndWipingClearTheAmountAndNothingActsOutsideTheShop) {
    Store(100.f, 100.f);
    auto* open = Button<UIOpenDepositPanel>();
    auto* wipe = Button<UIWipeWithdrawAmount>();
    auto* submit = Button<UISubmitDepositValue>();
    auto* all = Button<UIDepositAll>();
    auto* plus = Button<UIIncreaseDepositValue>();
    engine.Step();
    // No shop yet: every button stands still.
    open->OnClick();
    wipe->OnClick();
    submit->OnClick();
    all->OnClick();
    // Held over several frames, so that the repeating path is also run without a shop and not just
    // the press itself.
    plus->OnPress(true);
    engine.StepFrames(5);
    plus->OnPress(false);
    EXPECT_EQ(Bank::Instance().GetWalletMoney(), 100.f);

    // The buttons were created and stepped before this shop existed, yet must act on it now, so
    // they cannot settle for a shop looked up once at their start.
    BuildShop();
    engine.Step();
    shop->depositValue = 40.f;
    shop->withdrawValue = 70.f;
    open->OnClick();
    wipe->OnClick();
    EXPECT_EQ(shop->depositValue, 0.f);
    EXPECT_EQ(shop->withdrawValue, 0.f);
}

}  // namespace
