// A shop built in code for the economy's component tests: the controller with every read-out and
// both pop-ups, over an in-memory store and a bank clock the test moves by hand. The refusal sound
// is heard as "Death" through the play tests' listening sound manager (no refusal-sound manager is
// made, so none is held back by its one-second spacing).
#pragma once

#include <memory>
#include <string>

#include "economy/Bank.h"
#include "economy/ShopSetup.h"
#include "levels/Loading.h"
#include "runtime/platform/Platform.h"
#include "runtime/ui/Slider.h"
#include "support/PlayRig.h"

namespace shoptest {

class ShopTest : public playtest::PlayTest {
protected:
    ShopTest() {
        Bank::SetClock([this] { return now; });
        Bank::Instance().HasSomethingStored = false;
        rt::Platform::SetDeveloperMode(false);
        Loading::m_ReturnToStory = false;
        ListenForSounds();
    }
    ~ShopTest() override {
        Bank::SetClock(nullptr);
        Bank::Instance().HasSomethingStored = false;
        rt::Platform::SetDeveloperMode(false);
        Loading::m_ReturnToStory = false;
    }

    // The controller with all its read-outs (and hidden pop-ups); it starts in the next frame.
    ShopSetup* BuildShop() {
        rt::GameObject* go = rt::GameObject::Create("Shop");
        shop = AddConfigured<ShopSetup>(go, [&](ShopSetup& s) {
            for (auto [field, name] : {std::pair{&s.WalletDisp, "Wallet"}, {&s.WalletPopUp, "WalletPopUp"},
                                       {&s.BankMoney, "Bank"}, {&s.BankPopUp, "BankPopUp"}, {&s.InterestRate, "Rate"},
                                       {&s.NextInterestApplicationTimeDisp, "Countdown"}, {&s.AmountDisplay, "Next"},
                                       {&s.AttackLevelDisplay, "Lightning"}, {&s.DashLevelDisplay, "Dash"},
                                       {&s.LivesDisplay, "Lives"}, {&s.DepositValueDisp, "DepositAmount"},
                                       {&s.WithdrawValueDisp, "WithdrawAmount"}})
                *field = Label(name, go);
            s.InterestBar = rt::GameObject::Create("Bar", &go->transform())->AddComponent<rt::Slider>();
            s.NotEnoughMoneyPanel = Hidden("NotEnoughMoney", go);
            s.CapPopUp = Hidden("CapPopUp", go);
        });
        return shop;
    }

    static rt::GameObject* Hidden(const std::string& name, rt::GameObject* parent = nullptr) {
        rt::GameObject* o = rt::GameObject::Create(name, parent ? &parent->transform() : nullptr);
        o->SetActive(false);
        return o;
    }
    std::string Shown(const char* label) const {
        for (rt::Transform* c : shop->transform().children())
            if (c->gameObject().name == label) return c->gameObject().GetComponent<rt::Text>()->text;
        return "<no label>";
    }
    static void Store(float wallet, float bank) {
        rt::Prefs::SetFloat(ConstStrings::WalletMoney, wallet);
        rt::Prefs::SetFloat(ConstStrings::BankMoney, bank);
    }
    // Refusal sounds heard since `log` began.
    static int Refusals(const rt::LogCapture& log) { return SoundsPlayed(log, "Death"); }

    rt::DateTime now = *rt::DateTime::FromCivil(2024, 5, 4, 10, 0, 0);
    ShopSetup* shop = nullptr;
};

}  // namespace shoptest
