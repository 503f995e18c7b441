// The shop played by injected clicks only, on its real scene: a deposit of 1000 and a withdrawal of
// 500 through the bank's panels (all, hold-to-repeat and single taps); two hours later by the bank's
// clock one interval is paid and the read-outs show it; a life bought in the shop (after the wallet
// was first too short) is the life a fall in the first level revives with.
#include "climb/PlayerEntity.h"
#include "core/ConstStrings.h"
#include "core/Mediator.h"
#include "economy/AttackPurchaseItem.h"
#include "economy/Bank.h"
#include "economy/ClothesPurchase.h"
#include "economy/HatsPurchase.h"
#include "economy/LivesPurchaseItem.h"
#include "economy/ShopSetup.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/input/Input.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/platform/Platform.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/Engine.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class ShopPlayTest : public ::testing::Test {
protected:
    ShopPlayTest() {
        rt::Prefs::Install(store.get());
        rt::Platform::SetDeveloperMode(false);
        Bank::SetClock([this] { return now; });
        Bank::Instance().HasSomethingStored = false;
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
    }
    ~ShopPlayTest() override {
        Bank::SetClock(nullptr);
        Bank::Instance().HasSomethingStored = false;
        rt::Prefs::Install(nullptr);
    }

    void Open() {
        ASSERT_TRUE(engine.LoadSceneNow("Shop"));
        engine.StepFrames(40);  // past the fade-in
    }

    static glm::vec2 CentreOf(const std::string& path) {
        rt::GameObject* o = rt::GameObject::Find(path);
        EXPECT_TRUE(o && o->activeInHierarchy()) << path << " is on screen";
        auto* r = o ? o->GetComponent<rt::RectTransform>() : nullptr;
        if (!r) return {-1.f, -1.f};
        const rt::Rect& rect = r->screenRect();
        return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    }
    // Presses for `frames` frames, releases, and lets the release land (6 frames: past the
    // 0.08 s between two applications of a held step).
    void Press(const std::string& path, int frames = 1) {
        rt::Input::SetMousePosition(CentreOf(path));
        rt::Input::SetMouseButton(0, true);
        engine.StepFrames(frames);
        rt::Input::SetMouseButton(0, false);
        engine.StepFrames(6);
    }
    static std::string Shown(const std::string& path) {
        rt::GameObject* o = rt::GameObject::Find(path);
        auto* t = o ? o->GetComponent<rt::Text>() : nullptr;
        return t ? t->text : "<no label " + path + ">";
    }
    static bool Showing(const std::string& path) {
        rt::GameObject* o = rt::GameObject::Find(path);
        return o && o->activeInHierarchy();
    }

    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    rt::DateTime now = *rt::DateTime::FromCivil(2024, 5, 4, 10, 0, 0);
    rt::Engine engine;
};

constexpr const char* kWallet = "Shop/Header/Wallet";
constexpr const char* kBank = "Shop/Bank/Account/BankMoney";

TEST_F(ShopPlayTest, DepositWithdrawAndTwoHoursOfInterestByClicks) {
    rt::Prefs::SetFloat(ConstStrings::WalletMoney, 1000.f);
    Open();
    EXPECT_EQ(Shown(kWallet), "1000");
    EXPECT_EQ(Shown(kBank), "0");
    EXPECT_EQ(Shown("Shop/Bank/Account/NextInterestApplicationTimeDisp"), "Not running");

    Press("Shop/Bank/Actions/Deposit");
    ASSERT_TRUE(Showing("Shop/DepositPanel"));
    Press("Shop/DepositPanel/Window/All");
    EXPECT_EQ(Shown("Shop/DepositPanel/Window/AmountBox/DepositValueDisp"), "1000");
    Press("Shop/DepositPanel/Window/Confirm");
    EXPECT_EQ(Shown("Shop/DepositPanel/Window/WalletPopUp"), "0");
    Press("Shop/DepositPanel/Window/Close");
    EXPECT_FALSE(Showing("Shop/DepositPanel"));
    EXPECT_EQ(Shown(kWallet), "0");
    EXPECT_EQ(Shown(kBank), "1000");
    EXPECT_EQ(Shown("Shop/Bank/Account/InterestRate"), "2%");
    EXPECT_EQ(Shown("Shop/Bank/Account/AmountDisplay"), "20");

    // Withdraw 500 as a player would: hold + until it is past 500, then tap - down to it.
    Press("Shop/Bank/Actions/Withdraw");
    const std::string amount = "Shop/WithdrawPanel/Window/AmountBox/WithdrawValueDisp";
    rt::Input::SetMousePosition(CentreOf("Shop/WithdrawPanel/Window/Plus"));
    rt::Input::SetMouseButton(0, true);
    int frames = 0;
    while (ShopSetup::Instance()->withdrawValue < 500.f && frames < 600) {
        engine.Step();
        ++frames;
    }
    rt::Input::SetMouseButton(0, false);
    engine.StepFrames(6);
    EXPECT_GT(frames, 60) << "the step grows, but from 1";
    EXPECT_LT(frames, 180) << "doubling reaches 500 within a few seconds";
    int taps = 0;
    while (ShopSetup::Instance()->withdrawValue > 500.f && taps < 300) {
        Press("Shop/WithdrawPanel/Window/Minus");
        ++taps;
    }
    ASSERT_EQ(Shown(amount), "500");
    Press("Shop/WithdrawPanel/Window/Confirm");
    EXPECT_EQ(Shown("Shop/WithdrawPanel/Window/BankPopUp"), "500");
    Press("Shop/WithdrawPanel/Window/Close");
    EXPECT_EQ(Shown(kWallet), "500");
    EXPECT_EQ(Shown(kBank), "500");
    EXPECT_EQ(Shown("Shop/Bank/Account/NextInterestApplicationTimeDisp"), " 3 Hours")
        << "the clock runs: a whole interval left (the bank's clock stands still), rounded up";

    // Two hours and a second later by the bank's clock: one interval is paid.
    now = now.AddSeconds(7201.0);
    engine.StepFrames(2);
    EXPECT_FLOAT_EQ(Bank::Instance().GetDepositMoney(), 510.f);
    EXPECT_EQ(Shown(kBank), "510");
    EXPECT_EQ(Shown("Shop/Bank/Account/AmountDisplay"), "10");
    EXPECT_EQ(Shown("Shop/Bank/Account/NextInterestApplicationTimeDisp"), " 2 Hours") << "7199 s to the next";
    EXPECT_EQ(Shown(kWallet), "500") << "interest goes to the bank only";
}

// Drops the avatar far below the view, as a missed jump does.
void FallOff(PlayerEntity& p) {
    rt::Transform& t = p.transform();
    t.SetPosition(t.position() - glm::vec3(0.f, 30.f, 0.f));
    if (auto* rb = p.GetComponent<rt::Rigidbody>()) rb->SetVelocity({0.f, -20.f, 0.f});
}

TEST_F(ShopPlayTest, ALifeBoughtInTheShopRevivesAFallInTheFirstLevel) {
    rt::Prefs::SetFloat(ConstStrings::WalletMoney, 100.f);
    Open();
    Press("Shop/Tabs/TabAbilities");
    ASSERT_TRUE(Showing("Shop/Abilities"));
    EXPECT_FALSE(Showing("Shop/Bank"));
    EXPECT_EQ(Shown("Shop/Abilities/Owned/LivesDisplay"), "0 LIVES");

    // Three lives cost more than the wallet holds.
    Press("Shop/Abilities/Life3");
    ASSERT_TRUE(Showing("Shop/Dialog"));
    EXPECT_EQ(Shown("Shop/Dialog/Window/Name"), "3 Lives");
    Press("Shop/Dialog/Window/Buy");
    EXPECT_TRUE(Showing("Shop/NotEnoughMoney"));
    EXPECT_EQ(Shown(kWallet), "100");
    Press("Shop/NotEnoughMoney/Window/OK");
    EXPECT_FALSE(Showing("Shop/NotEnoughMoney"));

    Press("Shop/Abilities/Life1");
    EXPECT_EQ(Shown("Shop/Dialog/Window/Name"), "1 Life") << "the dialog follows the item chosen";
    const std::string price = Shown("Shop/Dialog/Window/Price");
    Press("Shop/Dialog/Window/Buy");
    EXPECT_FALSE(Showing("Shop/Dialog"));
    EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::Life), 1);
    EXPECT_EQ(Shown(kWallet), std::to_string(100 - std::stoi(price)));
    EXPECT_EQ(Shown("Shop/Abilities/Owned/LivesDisplay"), "1 LIVES");
    EXPECT_TRUE(Showing("Shop/Abilities/Life2")) << "two more still fit under three";
    EXPECT_FALSE(Showing("Shop/Abilities/Life3")) << "three more would not";

    ASSERT_TRUE(engine.LoadSceneNow("Level_1"));
    engine.StepFrames(30);
    Mediator* m = Mediator::Instance();
    ASSERT_TRUE(m && m->Player);
    FallOff(*m->Player);
    engine.StepFrames(90);
    EXPECT_FALSE(m->Player->m_IsDead) << "revived with the life bought";
    EXPECT_FALSE(m->FailScreen->activeInHierarchy());
    EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::Life), 0);
}

// Either gender can own exactly the fourteen cosmetics the achievement wants, each with its own
// ownership key, and every ware has a price and a picture.
TEST_F(ShopPlayTest, TheCatalogueOffersFourteenCosmeticsToEitherGender) {
    Open();
    rt::GameObject* shop = rt::GameObject::Find("Shop");
    ASSERT_NE(shop, nullptr);
    auto keysUnder = [](rt::GameObject& root) {
        std::set<std::string> keys;
        for (auto* h : root.GetComponentsInChildren<HatsPurchase>(true)) keys.insert(h->OwnershipKey());
        for (auto* c : root.GetComponentsInChildren<ClothesPurchase>(true)) keys.insert(c->OwnershipKey());
        return keys;
    };
    auto child = [](rt::GameObject& parent, const char* name) -> rt::GameObject& {
        for (rt::Transform* c : parent.transform().children())
            if (c->gameObject().name == name) return c->gameObject();
        ADD_FAILURE() << "no " << name;
        return parent;
    };
    rt::GameObject& hats = child(*shop, "Hats");
    rt::GameObject& outfits = child(*shop, "Outfits");
    const size_t hatCount = keysUnder(hats).size();
    for (const char* gender : {"MaleClothing", "FemaleClothing"}) {
        SCOPED_TRACE(gender);
        std::set<std::string> all = keysUnder(hats);
        for (const std::string& k : keysUnder(child(outfits, gender))) all.insert(k);
        EXPECT_EQ(all.size(), static_cast<size_t>(ShopSetup::AllCustomizables));
    }
    EXPECT_EQ(hatCount + outfits.GetComponentsInChildren<ClothesPurchase>(true).size(),
              keysUnder(hats).size() + keysUnder(outfits).size()) << "no two outfits share a name";
    for (auto* h : hats.GetComponentsInChildren<HatsPurchase>(true)) EXPECT_GT(h->HatIndex, 0) << "hat 0 is wearing none";

    std::set<int> lives, bolts;
    for (auto* l : shop->GetComponentsInChildren<LivesPurchaseItem>(true)) lives.insert(l->lives);
    for (auto* a : shop->GetComponentsInChildren<AttackPurchaseItem>(true)) bolts.insert(a->Level);
    EXPECT_EQ(lives, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(bolts, (std::set<int>{1, 2, 3, 4, 5}));
    for (auto* item : shop->GetComponentsInChildren<PurchaseItemBase>(true)) {
        SCOPED_TRACE(item->ItemName);
        EXPECT_GT(item->Cost, 0);
        EXPECT_FALSE(item->ItemName.empty());
        EXPECT_FALSE(item->ItemDescription.empty());
        EXPECT_TRUE(item->ItemImage);
        EXPECT_EQ(item->gameObject().name, "Item") << "the child of its list entry, which it hides once owned";
    }
}

}  // namespace
