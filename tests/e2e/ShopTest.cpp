// The shop played by injected clicks only, on its real scene: a deposit of 1000 and a withdrawal of
// 500 through the bank's panels (all, hold-to-repeat and single taps); two hours later by the bank's
// clock one interval is paid and the read-outs show it; a life bought in the shop (after the wallet
// was first too short) is the life a fall in the first level revives with; a hat and an outfit bought
// are unlocked in the wardrobe, worn by the shop's avatar, kept across a restart and worn in the first
// level. The catalogue is one with the wardrobe and the avatar models.
#include "character/ClothesSetter.h"
#include "character/HatSetter.h"
#include "character/LoadCharacter.h"
#include "climb/PlayerEntity.h"
#include "core/ConstStrings.h"
#include "core/Mediator.h"
#include "e2e/CharacterFlow.h"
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
#include "support/ScopedDiskPrefs.h"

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

// The model on the shop's avatar, and what a model shows.
LoadCharacter* ShopModel() {
    rt::GameObject* avatar = rt::GameObject::Find("PrefabPlayer");
    return avatar ? avatar->GetComponentInChildren<LoadCharacter>() : nullptr;
}
bool Wears(const LoadCharacter* model, const char* hat) {
    return model && model->currHat && model->currHat->name == hat && model->currHat->activeInHierarchy();
}
bool ShirtIs(const LoadCharacter* model, const char* outfit) {
    const LoadCharacter::Outfit* o = model ? model->FindSet(outfit) : nullptr;
    return o && model->ShirtMat->mainTexture == o->ShirtTexture;
}
// Whether the wardrobe's selector at `path` shows its lock (a hat's hides, an outfit's goes).
template <class Selector>
bool Locked(const std::string& path) {
    rt::GameObject* o = rt::GameObject::Find(path);
    const Selector* s = o ? o->GetComponent<Selector>() : nullptr;
    EXPECT_NE(s, nullptr) << path;
    return s && s->LockedIcon && s->LockedIcon->activeSelf();
}

TEST_F(ShopPlayTest, AHatAndAnOutfitBoughtByClicksAreWornAndKeptAcrossARestart) {
    ScopedDiskPrefs disk("quendral_wardrobe");
    rt::Prefs::SetFloat(ConstStrings::WalletMoney, 1000.f);
    rt::Prefs::SetInt(ConstStrings::CharacterGender, 0);
    Open();
    const std::string& wardrobe = chare2e::kWardrobe;
    EXPECT_EQ(rt::GameObject::Find("PrefabPlayer/Female"), nullptr) << "the shop keeps the boy only";
    LoadCharacter* model = ShopModel();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(Wears(model, "NoHat"));

    // The top hat's selector refuses until the hat is bought.
    Press("Shop/Tabs/TabHats");
    Press(wardrobe + "Hats/Hat4");
    EXPECT_FALSE(rt::Prefs::HasKey(ConstStrings::CurrHatIndex));
    chare2e::Buy(engine, "Hats", "Hats/Hat3");
    EXPECT_EQ(Shown(kWallet), "880");
    EXPECT_FALSE(Showing("Shop/Hats/Hat3")) << "sold: its card goes";
    EXPECT_TRUE(Showing("Shop/Hats/Hat2"));
    EXPECT_TRUE(Showing("Shop/Tabs/TabHats/New"));
    EXPECT_TRUE(Wears(model, "TopHat")) << "on the shop's avatar at once";
    EXPECT_FALSE(Locked<HatSetter>(wardrobe + "Hats/Hat4")) << "the wardrobe's top hat unlocked";
    EXPECT_TRUE(Locked<HatSetter>(wardrobe + "Hats/Hat5")) << "and only it";
    EXPECT_EQ(CentreOf(wardrobe + "Hats/OutlineHats"), CentreOf(wardrobe + "Hats/Hat4")) << "highlighted as worn";

    chare2e::Buy(engine, "Outfits", "Outfits/MaleClothing/Outfit5");
    EXPECT_EQ(Shown(kWallet), "530");
    EXPECT_EQ(rt::Prefs::GetString(ConstStrings::CurrOutFitName), "Knight");
    EXPECT_TRUE(ShirtIs(model, "Knight"));
    EXPECT_FALSE(Locked<ClothesSetter>(wardrobe + "Outfits/MaleClothes6")) << "the knight's selector unlocked";
    EXPECT_TRUE(Locked<ClothesSetter>(wardrobe + "Outfits/MaleClothes5"));
    EXPECT_EQ(CentreOf(wardrobe + "Outfits/OutlineClothes"), CentreOf(wardrobe + "Outfits/MaleClothes6"));
    EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::ItemsPurchased), 2);

    // Worn from the wardrobe: off and on again.
    Press(wardrobe + "Hats/Hat1");
    Press(wardrobe + "Outfits/MaleClothes1");
    EXPECT_TRUE(Wears(model, "NoHat"));
    EXPECT_TRUE(ShirtIs(model, "Default"));
    Press(wardrobe + "Hats/Hat4");
    Press(wardrobe + "Outfits/MaleClothes6");
    EXPECT_TRUE(Wears(model, "TopHat"));
    EXPECT_TRUE(ShirtIs(model, "Knight"));

    // A new process: the store read back from its file, the shop entered afresh.
    ASSERT_TRUE(engine.LoadSceneNow("Level_1"));
    engine.Step();
    disk.Restart();
    Open();
    model = ShopModel();
    EXPECT_TRUE(Wears(model, "TopHat"));
    EXPECT_TRUE(ShirtIs(model, "Knight"));
    EXPECT_EQ(Shown(kWallet), "530");
    Press("Shop/Tabs/TabOutfits");
    EXPECT_FALSE(Showing("Shop/Outfits/MaleClothing/Outfit5")) << "still owned";
    EXPECT_TRUE(Showing("Shop/Outfits/MaleClothing/Outfit4"));
    Press("Shop/Tabs/TabHats");
    EXPECT_FALSE(Showing("Shop/Hats/Hat3"));
    EXPECT_TRUE(Showing("Shop/Hats/Hat2"));
    EXPECT_FALSE(Locked<ClothesSetter>(wardrobe + "Outfits/MaleClothes6"));
    EXPECT_FALSE(Locked<HatSetter>(wardrobe + "Hats/Hat4"));
    EXPECT_EQ(CentreOf(wardrobe + "Hats/OutlineHats"), CentreOf(wardrobe + "Hats/Hat4"));
    EXPECT_EQ(CentreOf(wardrobe + "Outfits/OutlineClothes"), CentreOf(wardrobe + "Outfits/MaleClothes6"));

    // And the climb wears them.
    ASSERT_TRUE(engine.LoadSceneNow("Level_1"));
    engine.StepFrames(2);
    Mediator* m = Mediator::Instance();
    ASSERT_TRUE(m && m->Player);
    model = m->Player->GetComponentInChildren<LoadCharacter>();
    EXPECT_TRUE(Wears(model, "TopHat"));
    EXPECT_TRUE(ShirtIs(model, "Knight"));
}

// One catalogue: every hat and outfit the shop sells has its selector in the wardrobe (the one the
// purchase unlocks) and something to wear on the model of its gender, and the wardrobe offers
// nothing beyond the Default outfit and no hat that the shop does not sell.
TEST_F(ShopPlayTest, TheShopsCosmeticsAreTheWardrobesAndTheModels) {
    const struct {
        int gender;
        const char* list;     // the shop's outfit cards of that gender
        const char* prefix;   // its wardrobe selectors
        const char* model;    // its model on the shop's avatar
        const char* other;    // the other gender's wardrobe selectors
    } genders[] = {{0, "MaleClothing", "MaleClothes", "Male", "FemaleClothes"},
                   {1, "FemaleClothing", "FemaleClothes", "Female", "MaleClothes"}};
    for (const auto& g : genders) {
        SCOPED_TRACE(g.model);
        store->DeleteAll();
        rt::Prefs::SetInt(ConstStrings::CharacterGender, g.gender);
        Open();
        const LoadCharacter* model = ShopModel();
        ASSERT_TRUE(model);
        ASSERT_EQ(model->gameObject().name, g.model);
        rt::GameObject* shop = rt::GameObject::Find("Shop");
        rt::GameObject* wardrobe = rt::GameObject::Find(chare2e::kWardrobe.substr(0, chare2e::kWardrobe.size() - 1));
        ASSERT_TRUE(shop && wardrobe);

        std::set<int> sold;
        for (const HatsPurchase* h : shop->GetComponentsInChildren<HatsPurchase>(true)) sold.insert(h->HatIndex);
        std::set<int> selectable;
        for (const HatSetter* h : wardrobe->GetComponentsInChildren<HatSetter>(true)) {
            selectable.insert(h->IndexToSet);
            EXPECT_EQ(h->gameObject().name, "Hat" + std::to_string(h->IndexToSet + 1));
            EXPECT_EQ(h->IndexToSet != 0, static_cast<bool>(h->LockedIcon)) << "only wearing none is free";
            ASSERT_LT(static_cast<size_t>(h->IndexToSet), model->Hats.size());
            EXPECT_TRUE(model->Hats[static_cast<size_t>(h->IndexToSet)]) << h->IndexToSet;
        }
        sold.insert(0);
        EXPECT_EQ(sold, selectable);
        EXPECT_EQ(model->Hats.size(), selectable.size());

        std::set<std::string> soldOutfits{"Default"};
        rt::GameObject* list = nullptr;
        for (rt::Transform* c : shop->transform().Find("Outfits")->children())
            if (c->gameObject().name == g.list) list = &c->gameObject();
        ASSERT_TRUE(list);
        for (const ClothesPurchase* c : list->GetComponentsInChildren<ClothesPurchase>(true)) {
            soldOutfits.insert(c->ItemName);
            ASSERT_TRUE(c->setter) << c->ItemName;
            EXPECT_EQ(c->setter->ClothesName, c->ItemName);
            EXPECT_EQ(c->setter->gameObject().name.rfind(g.prefix, 0), 0u) << "the selector of its gender";
            EXPECT_TRUE(model->FindSet(c->ItemName)) << c->ItemName;
        }
        std::set<std::string> selectableOutfits;
        for (const ClothesSetter* c : wardrobe->GetComponentsInChildren<ClothesSetter>(true))
            if (c->gameObject().name.rfind(g.prefix, 0) == 0) selectableOutfits.insert(c->ClothesName);
        EXPECT_EQ(soldOutfits, selectableOutfits);
        EXPECT_EQ(model->Sets.size(), selectableOutfits.size());
        EXPECT_TRUE(rt::GameObject::Find(chare2e::kWardrobe + "Outfits/" + g.prefix + "1")) << "its gender's outfits show";
        EXPECT_FALSE(rt::GameObject::Find(chare2e::kWardrobe + "Outfits/" + g.other + "1")) << "the other's do not";
    }
}

}  // namespace
