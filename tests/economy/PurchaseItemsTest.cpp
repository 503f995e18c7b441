// What the shop sells and how it is bought: the lives table, the ability levels, hats and outfits with
// their markers, wardrobe selectors and the shop's avatar, the buy button's payment and refusals, the
// dialog following the chosen entry, and purchases surviving a restart of the game.
#include "character/ClothesSetter.h"
#include "character/HatSetterNew.h"
#include "character/LoadCharacter.h"
#include "economy/AttackPurchaseItem.h"
#include "economy/BuyDash1.h"
#include "economy/BuyDash2.h"
#include "economy/BuyDash3.h"
#include "economy/ClothesPurchase.h"
#include "economy/DashPurchaseItem.h"
#include "economy/HatsPurchase.h"
#include "economy/LivesPurchaseItem.h"
#include "economy/PurchaseItem.h"
#include "economy/PurchaseItemImage.h"
#include "economy/PurchaseText.h"
#include "economy/SetPurchaseDialog.h"
#include "economy/ShopFixture.h"
#include "economy/ShopNotificationIcons.h"
#include "support/KilledAtFirstCommit.h"
#include "runtime/render/Assets.h"
#include "runtime/ui/Image.h"
#include "support/ScopedDiskPrefs.h"

namespace {

using shoptest::ShopTest;

// Exercises the shop's purchase items against the stored preferences. Each test builds entries,
// runs a frame so components start and entries show or hide, then buys either by calling
// DoPurchase directly, which tests the grant alone, or through the buy button, which also checks
// ownership and takes the price. Results are read back from the preference keys, the bank and the
// scene objects. The preference store is the state shared by items, bank and wearables, so
// clearing or replacing it changes what counts as owned.
class PurchaseItemsTest : public ShopTest {
protected:
    // An entry of the list holding an item of kind T (the entry is the item's parent).
    template <class T>
    T* Entry(const std::function<void(T&)>& set = {}) {
        // Item and entry are separate objects because hiding an owned item acts on the parent,
        // which is what Offered reads.
        rt::GameObject* entry = rt::GameObject::Create("Entry");
        return AddConfigured<T>(rt::GameObject::Create("Item", &entry->transform()), [&](T& item) {
            // The common price is set before the caller's function runs, so a test can override
            // it; tests that rely on the default count on exactly 50.
            item.Cost = 50;
            if (set) set(item);
        });
    }
    static bool Offered(const PurchaseItemBase& item) { return item.transform().parent()->gameObject().activeSelf(); }
    // The dialog's buy button.
    PurchaseItem* BuyButton() { return rt::GameObject::Create("Buy")->AddComponent<PurchaseItem>(); }
    // With the default of 0, a missing key and a stored 0 look alike, so tests that care about
    // absence ask HasKey instead.
    static int Stored(const char* key, int def = 0) { return rt::Prefs::GetInt(key, def); }
    // A wardrobe selector of kind T, its lock shown.
    template <class T>
    static T* LockedSelector(const char* name) {
        rt::GameObject* go = rt::GameObject::Create(name);
        auto* s = go->AddComponent<T>();
        // The lock starts out active, so finding it inactive later shows that a purchase hid it.
        s->LockedIcon = rt::GameObject::Create("Lock", &go->transform());
        return s;
    }
};

TEST_F(PurchaseItemsTest, LivesAreOfferedOnlyWhileTheyFitUnderThree) {
    // Between 0 and 3 stored lives, an item of n lives is offered while stored + n is at most 3:
    // with 1 stored, 1 + 2 = 3 fits but 1 + 3 = 4 does not. The rows for 4 and 7 pin down that a
    // count already above three hides nothing.
    const struct {
        int stored;  // -1: none
        bool one, two, three;
    } cases[] = {{-1, true, true, true}, {0, true, true, true},  {1, true, true, false}, {2, true, false, false},
                 {3, false, false, false}, {4, true, true, true}, {7, true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Every row starts from an empty store; otherwise the -1 row would see lives left by
        // something earlier.
        rt::Prefs::DeleteAll();
        if (c.stored >= 0) rt::Prefs::SetInt(ConstStrings::Life, c.stored);
        LivesPurchaseItem* items[3];
        for (int n = 1; n <= 3; ++n) items[n - 1] = Entry<LivesPurchaseItem>([n](LivesPurchaseItem& i) { i.lives = n; });
        auto* odd = Entry<LivesPurchaseItem>([](LivesPurchaseItem& i) { i.lives = 4; });
        // Visibility is settled during the frame, so Offered is read only after this step.
        engine.Step();
        EXPECT_EQ(Offered(*items[0]), c.one);
        EXPECT_EQ(Offered(*items[1]), c.two);
        EXPECT_EQ(Offered(*items[2]), c.three);
        EXPECT_TRUE(Offered(*odd)) << "an item of 4 lives is always offered";
        // The parents are destroyed, not just the items, so that no entries pile up from one row
        // to the next.
        for (PurchaseItemBase* i : {static_cast<PurchaseItemBase*>(items[0]), static_cast<PurchaseItemBase*>(items[1]),
                                    static_cast<PurchaseItemBase*>(items[2]), static_cast<PurchaseItemBase*>(odd)})
            rt::Destroy(&i->transform().parent()->gameObject());
        engine.Step();
    }
    // With two stored, buying the one offered item fills up to three and hides all three.
    rt::Prefs::SetInt(ConstStrings::Life, 2);
    // Called without the buy button, so no wallet is needed. The item keeps its default number of
    // lives, one, giving 2 + 1 = 3.
    Entry<LivesPurchaseItem>()->DoPurchase();
    EXPECT_EQ(Stored(ConstStrings::Life), 3);
}

TEST_F(PurchaseItemsTest, AbilityLevelsWriteTheirKeysAndHideWhenOwned) {
    auto* dash = Entry<DashPurchaseItem>();
    auto* dash2 = Entry<DashPurchaseItem>([](DashPurchaseItem& i) { i.Level = 2; });
    auto* bolt3 = Entry<AttackPurchaseItem>([](AttackPurchaseItem& i) { i.Level = 3; });
    auto* bolt4 = Entry<AttackPurchaseItem>([](AttackPurchaseItem& i) { i.Level = 4; });
    auto* buy1 = Entry<BuyDash1>();
    auto* buy2 = Entry<BuyDash2>();
    auto* buy3 = Entry<BuyDash3>();
    engine.Step();
    for (PurchaseItemBase* i : std::initializer_list<PurchaseItemBase*>{dash, dash2, bolt3, bolt4, buy1, buy2, buy3})
        EXPECT_TRUE(Offered(*i));

    dash->DoPurchase();
    engine.Step();
    EXPECT_EQ(Stored(ConstStrings::DashEnabled), 1);
    EXPECT_FALSE(Offered(*dash));
    EXPECT_FALSE(Offered(*buy1)) << "the same dash";
    EXPECT_TRUE(Offered(*dash2)) << "level 2 stays offered below level 2";
    // The plain dash writes only its enabled flag. The level key stays absent, which is why the
    // level 2 entry is still on offer.
    EXPECT_FALSE(rt::Prefs::HasKey(ConstStrings::CurrDashLevel));

    bolt3->DoPurchase();
    engine.Step();
    EXPECT_EQ(Stored(ConstStrings::CurrentAttackLevel), 3);
    EXPECT_FALSE(Offered(*bolt3));
    // The stored level is now 3, and an attack item counts as owned only once the stored level
    // reaches its own.
    EXPECT_TRUE(Offered(*bolt4));

    // Clearing the store drops the dash bought above, so what follows can come only from the level
    // 3 purchase.
    rt::Prefs::DeleteAll();
    buy3->DoPurchase();
    EXPECT_EQ(Stored(ConstStrings::DashEnabled), 1) << "level 3 brings the dash with it";
    EXPECT_EQ(Stored(ConstStrings::CurrDashLevel), 3);
    // No frame is needed here: IsPurchased answers from the store at once, while hiding the entry
    // waits for a step. Level 3 also covers the lower levels.
    EXPECT_TRUE(buy2->IsPurchased());
    EXPECT_TRUE(buy1->IsPurchased());
}

TEST_F(PurchaseItemsTest, HatsAndOutfitsAreWornAtOnceFlaggedAndCounted) {
    rt::GameObject* hatMarker = Hidden("HatMarker");
    rt::GameObject* clothesMarker = Hidden("ClothesMarker");
    AddConfigured<ShopNotificationIcons>(rt::GameObject::Create("Markers"), [&](ShopNotificationIcons& m) {
        m.m_PublicHatIcon = hatMarker;
        m.m_PublicClothesIcon = clothesMarker;
    });
    // The shop's avatar: a model whose hats are named after their indices.
    std::vector<std::unique_ptr<rt::GameObject>> hats;
    // Thirteen prototypes, so that index 12, the highest one bought here, exists. This vector owns
    // them and must outlive the model, which is given only raw pointers.
    for (int i = 0; i <= 12; ++i) hats.push_back(rt::GameObject::CreatePrototype("Hat" + std::to_string(i)));
    rt::GameObject* avatar = rt::GameObject::Create("PrefabPlayer");
    auto* model = AddConfigured<LoadCharacter>(rt::GameObject::Create("Male", &avatar->transform()), [&](LoadCharacter& l) {
        for (const auto& h : hats) l.Hats.emplace_back(h.get());
    });
    auto* maleSelector = LockedSelector<HatSetterNew>("Hat4");
    auto* femaleSelector = LockedSelector<HatSetterNew>("Hat4F");
    auto* outfitSelector = LockedSelector<ClothesSetter>("MaleClothes3");
    // This matches the ItemName of the outfit bought below.
    outfitSelector->ClothesName = "Knight";
    auto* crown = Entry<HatsPurchase>([&](HatsPurchase& h) {
        h.HatIndex = 3;
        h.maleSetter = maleSelector;
        h.femaleSetter = femaleSelector;
    });
    // This hat has no selectors assigned, so its purchase also covers the case where both setters
    // are empty.
    auto* cap = Entry<HatsPurchase>([](HatsPurchase& h) { h.HatIndex = 12; });
    auto* knight = Entry<ClothesPurchase>([&](ClothesPurchase& c) {
        c.ItemName = "Knight";
        c.setter = outfitSelector;
    });
    engine.Step();

    // The item is given no reference to the avatar's model, yet the purchase has to change the hat
    // the model wears.
    crown->DoPurchase();
    EXPECT_TRUE(rt::Prefs::HasKey("OWNS_HAT_3"));
    EXPECT_EQ(rt::Prefs::GetString("OWNS_HAT_3", "unset"), "");
    EXPECT_EQ(Stored(ConstStrings::CurrHatIndex), 3) << "worn at once";
    // An ASSERT, because the next line dereferences currHat and a null would crash the run instead
    // of failing the test.
    ASSERT_TRUE(model->currHat);
    EXPECT_EQ(model->currHat->name, "Hat3") << "by the shop's avatar";
    EXPECT_FALSE(maleSelector->LockedIcon->activeSelf()) << "both selectors unlocked at once";
    EXPECT_FALSE(femaleSelector->LockedIcon->activeSelf());
    EXPECT_TRUE(hatMarker->activeSelf());
    EXPECT_FALSE(clothesMarker->activeSelf());
    cap->DoPurchase();
    EXPECT_EQ(Stored(ConstStrings::CurrHatIndex), 12) << "the second hat replaces the first";
    EXPECT_EQ(model->currHat->name, "Hat12");
    EXPECT_TRUE(rt::Prefs::HasKey("OWNS_HAT_12"));
    EXPECT_EQ(Stored(ConstStrings::ItemsPurchased), 2) << "both count towards the fourteen";

    knight->DoPurchase();
    EXPECT_TRUE(rt::Prefs::HasKey("OWNS_CLOTHES_Knight"));
    EXPECT_EQ(rt::Prefs::GetString(ConstStrings::CurrOutFitName), "Knight");
    // The stored object name comes from the selector's own game object, not from the item's name.
    EXPECT_EQ(rt::Prefs::GetString(ConstStrings::CurrOutFitGameObject), "MaleClothes3");
    // The lock has to be checked before the next step: the purchase hides it immediately, but
    // after a frame the reference itself is empty.
    EXPECT_FALSE(outfitSelector->LockedIcon->activeSelf()) << "the outfit's selector unlocked at once";
    EXPECT_TRUE(clothesMarker->activeSelf());
    EXPECT_EQ(Stored(ConstStrings::ItemsPurchased), 3);
    engine.Step();
    EXPECT_FALSE(outfitSelector->LockedIcon) << "its lock gone for good";
    EXPECT_FALSE(Offered(*crown));
    EXPECT_FALSE(Offered(*knight));

    // Ownership is the key's existence, whatever its value.
    auto* other = Entry<ClothesPurchase>([](ClothesPurchase& c) { c.ItemName = "Mage"; });
    // The key is written by hand with no purchase made, so only the key can make the item count as
    // owned.
    rt::Prefs::SetString("OWNS_CLOTHES_Mage", "anything");
    EXPECT_TRUE(other->IsPurchased());
}

TEST_F(PurchaseItemsTest, TheBuyButtonPaysGrantsAndRefuses) {
    Store(100.f, 0.f);
    // The tally of 80 fits under the wallet of 100 but not under the 40 left after paying 60. It
    // is then cut to 40; subtracting the price would have given 20.
    rt::Prefs::SetFloat(ConstStrings::InGameCollectedCoins, 80.f);
    BuildShop();
    PurchaseItem* buy = BuyButton();
    auto* life = Entry<LivesPurchaseItem>([](LivesPurchaseItem& i) { i.Cost = 60; });
    auto* dear = Entry<AttackPurchaseItem>([](AttackPurchaseItem& i) { i.Cost = 500; });
    // The shop controller starts in the next frame, so this step must come before the first click.
    engine.Step();

    buy->SetPurchaseItemBaseObject(dear);
    {
        // Each click gets its own capture, so the refusal heard here is not counted again in the
        // next block.
        rt::LogCapture log;
        buy->OnClick();
        EXPECT_EQ(Refusals(log), 1);
        EXPECT_TRUE(shop->NotEnoughMoneyPanel->activeSelf());
        EXPECT_FALSE(rt::Prefs::HasKey(ConstStrings::CurrentAttackLevel));
        EXPECT_EQ(Bank::Instance().GetWalletMoney(), 100.f);
    }
    buy->SetPurchaseItemBaseObject(life);
    {
        rt::LogCapture log;
        buy->OnClick();
        EXPECT_EQ(log.Count("successfully paid"), 1);
        EXPECT_EQ(Refusals(log), 0);
    }
    EXPECT_EQ(Bank::Instance().GetWalletMoney(), 40.f);
    EXPECT_EQ(Bank::Instance().GetInGameCollectedMoney(), 40.f) << "the gathered tally never exceeds the wallet";
    EXPECT_EQ(Stored(ConstStrings::Life), 1);

    // An item owned by now (a dialog left open on it) is not paid for again.
    auto* three = Entry<LivesPurchaseItem>([](LivesPurchaseItem& i) {
        i.lives = 3;
        i.Cost = 10;  // affordable: only its being owned refuses it
    });
    buy->SetPurchaseItemBaseObject(three);
    rt::LogCapture log;
    buy->OnClick();
    EXPECT_EQ(Refusals(log), 1);
    EXPECT_EQ(Bank::Instance().GetWalletMoney(), 40.f);
    EXPECT_EQ(Stored(ConstStrings::Life), 1);
}

TEST_F(PurchaseItemsTest, TheDialogFollowsTheEntryChosen) {
    PurchaseItem* buy = BuyButton();
    rt::GameObject* dialog = &buy->gameObject();
    auto label = [&](PurchaseText::TextTypes type) {
        rt::GameObject* o = rt::GameObject::Create("Label", &dialog->transform());
        // The label stays inactive while its fields are filled, so that it comes alive with its
        // button and text type already set.
        o->SetActive(false);
        rt::Text* t = o->AddComponent<rt::Text>();
        auto* p = o->AddComponent<PurchaseText>();
        p->purchaseItem = buy;
        p->type = type;
        o->SetActive(true);
        return t;
    };
    rt::Text* name = label(PurchaseText::TextTypes::Name);
    rt::Text* description = label(PurchaseText::TextTypes::Description);
    rt::Text* cost = label(PurchaseText::TextTypes::Cost);
    // The picture is not a child of the dialog, so hiding or showing the dialog does not affect it
    // and it is toggled separately below.
    rt::GameObject* picture = Hidden("Picture");
    rt::Image* image = picture->AddComponent<rt::Image>();
    picture->AddComponent<PurchaseItemImage>()->purchaseItem = buy;
    picture->SetActive(true);

    // An entry's button whose item is left empty: the first one found, depth first among the active.
    rt::GameObject* button = rt::GameObject::Create("Button");
    auto* chooser = AddConfigured<SetPurchaseDialog>(button, [&](SetPurchaseDialog& s) { s.target = buy; });
    // Created before the shown child and holding an item too, so a search that ignored the active
    // state would pick this one and fail the test.
    rt::GameObject* hiddenChild = Hidden("Hidden", button);
    hiddenChild->AddComponent<HatsPurchase>();
    rt::GameObject* shown = rt::GameObject::Create("Shown", &button->transform());
    auto* hat = AddConfigured<HatsPurchase>(shown, [](HatsPurchase& h) {
        h.ItemName = "Crown";
        h.ItemDescription = "Fit for a ruler.";
        h.Cost = 450;
        h.ItemImage = rt::Assets::GetTexture("icon(shape=crown)");
    });
    engine.Step();
    EXPECT_EQ(name->text, "") << "nothing offered yet";

    // No step follows: choosing an item must refresh the labels and the picture within the call
    // itself.
    chooser->SetItem();
    EXPECT_EQ(buy->purchaseItemBaseObject(), hat);
    EXPECT_EQ(name->text, "Crown");
    EXPECT_EQ(description->text, "Fit for a ruler.");
    EXPECT_EQ(cost->text, "450");
    EXPECT_EQ(image->texture(), hat->ItemImage);

    // Hidden and shown again while another item was chosen: the labels catch up.
    dialog->SetActive(false);
    picture->SetActive(false);
    auto* life = Entry<LivesPurchaseItem>([](LivesPurchaseItem& i) {
        i.ItemName = "1 Life";
        i.Cost = 60;
    });
    // Chosen while both dialog and picture are inactive, so the new texts can appear only if they
    // are read again on activation.
    buy->SetPurchaseItemBaseObject(life);
    dialog->SetActive(true);
    picture->SetActive(true);
    EXPECT_EQ(name->text, "1 Life");
    EXPECT_EQ(cost->text, "60");
    // This item has no image, so the crown must be cleared rather than left from the earlier
    // choice.
    EXPECT_EQ(image->texture(), nullptr);
}

TEST_F(PurchaseItemsTest, PurchasesAndOwnershipSurviveARestart) {
    // Set up before the first Store call, so that the opening balance is written to the disk store
    // too.
    ScopedDiskPrefs disk("quendral_shop");
    {
        Store(1000.f, 0.f);
        BuildShop();
        PurchaseItem* buy = BuyButton();
        PurchaseItemBase* items[] = {
            Entry<HatsPurchase>([](HatsPurchase& h) { h.HatIndex = 5; }),
            Entry<ClothesPurchase>([](ClothesPurchase& c) { c.ItemName = "Royal Gown"; }),
            Entry<BuyDash2>(),
            Entry<AttackPurchaseItem>([](AttackPurchaseItem& a) { a.Level = 3; }),
            Entry<LivesPurchaseItem>([](LivesPurchaseItem& l) { l.lives = 2; }),
        };
        engine.Step();
        for (PurchaseItemBase* item : items) {
            buy->SetPurchaseItemBaseObject(item);
            buy->OnClick();
        }
        // Everything in the scene is destroyed, so the checks after the restart rest on stored
        // data and not on live components.
        for (const auto& o : engine.objects()) rt::Destroy(o.get());
        engine.Step();
    }
    // A new process: the store is read back from its file.
    disk.Restart();
    // Five items at the default price of 50 cost 250, and 1000 - 250 = 750.
    EXPECT_EQ(Bank::Instance().GetWalletMoney(), 750.f);
    EXPECT_TRUE(Entry<HatsPurchase>([](HatsPurchase& h) { h.HatIndex = 5; })->IsPurchased());
    EXPECT_TRUE(Entry<ClothesPurchase>([](ClothesPurchase& c) { c.ItemName = "Royal Gown"; })->IsPurchased());
    EXPECT_TRUE(Entry<BuyDash2>()->IsPurchased());
    // Only the level 2 dash was bought; owning it implies the first level as well.
    EXPECT_TRUE(Entry<BuyDash1>()->IsPurchased());
    EXPECT_TRUE(Entry<AttackPurchaseItem>([](AttackPurchaseItem& a) { a.Level = 3; })->IsPurchased());
    EXPECT_FALSE(Entry<AttackPurchaseItem>([](AttackPurchaseItem& a) { a.Level = 4; })->IsPurchased());
    EXPECT_EQ(Stored(ConstStrings::Life), 2);
    // Of the five purchases only the hat and the outfit are counted; dash, attack and lives leave
    // this counter alone.
    EXPECT_EQ(Stored(ConstStrings::ItemsPurchased), 2);
}

// A purchase is its payment and what it buys: a crash right after its first write to the disk
// leaves both there, never gold spent on nothing.
TEST_F(PurchaseItemsTest, APurchaseReachesTheDiskWhole) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quendral_shop_kill_" + std::to_string(::getpid()));
    // A leftover database from an earlier run could already hold a life and let the test pass
    // wrongly.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        rt::PrefStore disk(dir / "prefs.db");
        rt::Prefs::Install(&disk);
        Store(100.f, 0.f);
        // The in-memory store goes back in before the block ends, since Prefs would otherwise keep
        // pointing at a destroyed disk store.
        rt::Prefs::Install(store.get());
    }
    BuildShop();
    PurchaseItem* buy = BuyButton();
    auto* life = Entry<LivesPurchaseItem>([](LivesPurchaseItem& i) { i.Cost = 60; });
    // Components start while the in-memory store is installed, so nothing they write at startup
    // lands in the database file.
    engine.Step();
    // Only choosing and clicking happen inside the callback, so the first commit belongs to the
    // purchase.
    EXPECT_TRUE(KilledAtFirstCommit(dir / "prefs.db", [&](rt::PrefStore&) {
        buy->SetPurchaseItemBaseObject(life);
        buy->OnClick();
    }));
    {
        rt::PrefStore reopened(dir / "prefs.db");
        rt::Prefs::Install(&reopened);
        // Payment and goods are checked together: 100 - 60 = 40 and one life. A purchase split
        // over two commits would show 40 with no life, or a life with 100 still in the wallet.
        EXPECT_EQ(Bank::Instance().GetWalletMoney(), 40.f);
        EXPECT_EQ(Stored(ConstStrings::Life), 1);
        rt::Prefs::Install(store.get());
    }
    // Removed only after the block above has closed the reopened database.
    std::filesystem::remove_all(dir);
}

}  // namespace
