// The wardrobe's selectors: locks by the stored ownership keys (and how a purchase lifts them), what a
// click stores and shows on the avatar, and where the highlights sit by stored names and defaults.
#include "character/CharacterFixture.h"

#include "character/ClothesSetter.h"
#include "character/ClothesSetterNew.h"
#include "character/ClothingPanelReorganizer.h"
#include "character/GenderCusomizationPanel.h"
#include "character/GenderShopPanel.h"
#include "character/HatSetter.h"
#include "character/HatSetterNew.h"
#include "character/OutlineClothesController.h"
#include "character/OutlineColorController.h"
#include "character/OutlineHatController.h"
#include "character/SetObjectToSet.h"
#include "character/WardrobeTarget.h"
#include "core/ConstStrings.h"
#include "runtime/log/Log.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"

namespace {

using chartest::CharacterTest;

// Drives the wardrobe's selectors, swatches, highlights and panels as a player would, and reads
// the result from the preferences, the interface and the shared materials. Elements hang side by
// side under one row, because the highlights look for the selector they mark by its object's name.
// A click stores the choice and dresses the avatar unless the selector is locked; ownership is a
// stored key for the outfit or hat. Components take their first state in a stepped frame, while a
// click acts at once, so the place of each Step in a test is part of what it checks.
class WardrobeTest : public CharacterTest {
protected:
    // Models built by the tests go below this object, and selectors receive it as their Player.
    WardrobeTest() { avatar = rt::GameObject::Create("PrefabPlayer"); }

    // An interface element of `size` centred at `at` (top-left anchored) under `parent`.
    static rt::GameObject* Element(const std::string& name, rt::GameObject* parent, glm::vec2 at, glm::vec2 size = {64, 64}) {
        auto* go = rt::GameObject::Create(name, &parent->transform());
        auto* r = go->AddComponent<rt::RectTransform>();
        // Equal anchors make sizeDelta the element's full size and measure its position from the
        // parent's top left corner, with y upwards: -40 lies 40 units below the top edge.
        r->anchorMin = r->anchorMax = {0.f, 1.f};
        r->anchoredPosition = at;
        r->sizeDelta = size;
        return go;
    }
    // Positions are relative to the anchors, so two elements can be compared this way only because
    // both hang in the same row with the same anchors.
    static glm::vec2 At(const rt::GameObject* go) { return go->GetComponent<rt::RectTransform>()->anchoredPosition; }

    // Builds a selector in the row with its common fields filled in. The test's own `set` runs
    // last, so it can replace the avatar or the lock given here. Without `locked` the LockedIcon
    // stays null, which the selectors take as free to use.
    template <class T>
    T* Selector(const std::string& name, glm::vec2 at, bool locked, const std::function<void(T&)>& set) {
        rt::GameObject* go = Element(name, row, at);
        rt::GameObject* lock = locked ? rt::GameObject::Create("Lock", &go->transform()) : nullptr;
        return AddConfigured<T>(go, [&](T& s) {
            s.Player = avatar;
            s.LockedIcon = lock;
            set(s);
        });
    }

    rt::GameObject* avatar = nullptr;
    // Default member initialisers run after the base fixture is constructed and before the
    // constructor body, so the row exists before the avatar does.
    rt::GameObject* row = Element("Row", rt::GameObject::Create("Panel"), {0, 0}, {600, 400});
};

TEST_F(WardrobeTest, AnOutfitSelectorIsLockedUntilOwnedAndThenDressesTheAvatar) {
    BuildModel("Male", &avatar->transform());
    auto* outline = Element("OutlineClothes", row, {0, 0}, {74, 94});
    // The highlight begins inactive, yet the selectors must find its controller and move it. A
    // search limited to active objects would leave outlineClothes null.
    outline->SetActive(false);
    auto* controller = outline->AddComponent<OutlineClothesController>();
    auto* knight = Selector<ClothesSetter>("MaleClothes2", {150, -40}, true, [](ClothesSetter& s) { s.ClothesName = "Knight"; });
    auto* sailor = Selector<ClothesSetter>("MaleClothes3", {220, -40}, true, [](ClothesSetter& s) { s.ClothesName = "Sailor"; });
    // Stored before the first step, so this selector finds itself owned when it starts, while the
    // knight stays locked.
    rt::Prefs::SetString("OWNS_CLOTHES_Sailor", "");
    engine.Step();
    EXPECT_EQ(knight->outlineClothes, controller);
    EXPECT_TRUE(knight->LockedIcon);
    // ClothesSetter destroys its lock, so the reference itself turns false. ClothesSetterNew
    // merely hides its lock, and the tests on it ask activeSelf instead.
    EXPECT_FALSE(sailor->LockedIcon) << "owned before the first frame: the lock is gone";

    knight->OnClick();
    EXPECT_FALSE(rt::Prefs::HasKey(ConstStrings::CurrOutFitName)) << "locked: nothing stored";
    EXPECT_EQ(shirt->mainTexture->name, "shirt0") << "and the avatar unchanged";

    // The outfit purchase stores the key and unlocks the selector at once.
    rt::Prefs::SetString("OWNS_CLOTHES_Knight", "");
    // The click below comes in the same frame as Unlock, so the refusal must end without waiting
    // for a frame. The icon's disappearance is checked after the next step.
    knight->Unlock();
    // Opened after the refused click, so the count covers the accepted one alone.
    rt::LogCapture log;
    knight->OnClick();
    EXPECT_EQ(rt::Prefs::GetString(ConstStrings::CurrOutFitName), "Knight");
    EXPECT_EQ(rt::Prefs::GetString(ConstStrings::CurrOutFitGameObject), "MaleClothes2");
    EXPECT_EQ(log.Count("Knight"), 1) << "the stored outfit is logged";
    EXPECT_EQ(shirt->mainTexture, knightShirt);
    EXPECT_EQ(At(outline), glm::vec2(150, -40)) << "the highlight follows the choice";
    engine.Step();
    EXPECT_FALSE(knight->LockedIcon);
}

TEST_F(WardrobeTest, TheGenderedOutfitSelectorShowsItsGendersClothesAndUnlocksOnItsNextFrame) {
    // No stored gender counts as male and is no error. A stored value that is neither 0 nor 1
    // leaves both sets of clothes showing and logs the error.
    const struct {
        int gender;  // -1: none stored
        bool maleShown, femaleShown, error;
    } layouts[] = {{-1, true, false, false}, {0, true, false, false}, {1, false, true, false}, {2, true, true, true}};
    for (const auto& c : layouts) {
        // Clears the gender of the previous row, without which the case of -1 could not be tested
        // after another.
        store->DeleteAll();
        if (c.gender >= 0) rt::Prefs::SetInt(ConstStrings::CharacterGender, c.gender);
        auto* male = rt::GameObject::Create("MaleShirt");
        auto* female = rt::GameObject::Create("FemaleShirt");
        // The selectors of earlier rows are not destroyed. In the last row four are alive and one
        // error is expected, so a selector must choose its layout when it starts and not again in
        // every frame.
        Selector<ClothesSetterNew>("Outfit", {0, 0}, true, [&](ClothesSetterNew& s) {
            s.MaleClothes = male;
            s.FemaleClothes = female;
        });
        rt::LogCapture log;
        engine.Step();
        EXPECT_EQ(male->activeSelf(), c.maleShown) << c.gender;
        EXPECT_EQ(female->activeSelf(), c.femaleShown) << c.gender;
        EXPECT_EQ(log.CountErrors("Error: No gender set, cannot display clothing"), c.error ? 1 : 0) << c.gender;
    }

    // Removes the invalid gender 2 that the last row left in the store.
    store->DeleteAll();
    rt::Prefs::SetInt(ConstStrings::CharacterGender, 1);
    BuildModel("Female", &avatar->transform());
    auto* s = Selector<ClothesSetterNew>("FemaleClothes4", {0, 0}, true, [](ClothesSetterNew& s) {
        s.ClothesNameMale = "Knight";
        s.ClothesNameFemale = "Sailor";
    });
    engine.Step();
    // The name follows the stored gender: with 1 the female name applies, and the lock, the click
    // and the stored outfit all go by it.
    EXPECT_EQ(s->ClothesName(), "Sailor");
    s->OnClick();
    EXPECT_FALSE(rt::Prefs::HasKey(ConstStrings::CurrOutFitName));
    rt::Prefs::SetString("OWNS_CLOTHES_Knight", "");
    engine.Step();
    EXPECT_TRUE(s->LockedIcon->activeSelf()) << "the male outfit's key does not unlock the female one";
    rt::Prefs::SetString("OWNS_CLOTHES_Sailor", "");
    // Still locked, because no frame has passed since the key was stored: this selector looks for
    // its key in its frame update and has no Unlock call here to speed it up.
    EXPECT_TRUE(s->LockedIcon->activeSelf());
    engine.Step();
    EXPECT_FALSE(s->LockedIcon->activeSelf()) << "hidden in the next frame";
    s->OnClick();
    EXPECT_EQ(rt::Prefs::GetString(ConstStrings::CurrOutFitName), "Sailor");
    EXPECT_EQ(rt::Prefs::GetString(ConstStrings::CurrOutFitGameObject), "FemaleClothes4");
    EXPECT_EQ(pants->mainTexture, sailorPants);
}

TEST_F(WardrobeTest, HatSelectorsRefuseLockedHatsAndWearTheOthers) {
    Model m = BuildModel("Male", &avatar->transform());
    auto* outline = Element("OutlineHats", row, {0, 0}, {74, 74});
    outline->AddComponent<OutlineHatController>();
    // The two hat selectors share the refusal but differ in how they are unlocked below. The third
    // one has no lock at all.
    auto* lockedCap = Selector<HatSetter>("Hat2", {120, -30}, true, [](HatSetter& s) { s.IndexToSet = 1; });
    auto* crown = Selector<HatSetterNew>("Hat3", {190, -30}, true, [](HatSetterNew& s) { s.IndexToSet = 2; });
    auto* none = Selector<HatSetter>("Hat1", {50, -30}, false, [](HatSetter& s) { s.IndexToSet = 0; });
    engine.Step();
    lockedCap->OnClick();
    crown->OnClick();
    // Tests for the key itself, since an index of 0 read back could also be the default.
    EXPECT_FALSE(rt::Prefs::HasKey(ConstStrings::CurrHatIndex));
    EXPECT_EQ(HatsOn(m), std::vector<std::string>{"NoHat"});

    // The hat purchase unlocks a HatSetterNew at once; the key alone unlocks a HatSetter next frame.
    rt::Prefs::SetString("OWNS_HAT_2", "");
    // Called before any step, so the click right after it must already be accepted.
    crown->Unlock();
    crown->OnClick();
    EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::CurrHatIndex), 2);
    // The store changes with the click, but the hats are counted after a frame.
    engine.Step();
    EXPECT_EQ(HatsOn(m), std::vector<std::string>{"Crown"});
    rt::Prefs::SetString("OWNS_HAT_1", "");
    engine.Step();
    // HatSetter finds the stored key by itself in its next frame and hides the lock instead of
    // destroying it.
    EXPECT_FALSE(lockedCap->LockedIcon->activeSelf());
    lockedCap->OnClick();
    // Read before the next step, so the click itself must have moved the highlight.
    EXPECT_EQ(At(outline), glm::vec2(120, -30)) << "the highlight moves to the chosen hat";
    engine.Step();
    EXPECT_EQ(HatsOn(m), std::vector<std::string>{"Cap"});
    none->OnClick();
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::CurrHatIndex, -1), 0) << "a selector without a lock is always free";
}

TEST_F(WardrobeTest, HighlightsFindTheirSelectorsByStoredNameOrTheGendersDefault) {
    // Selectors side by side, each at its own x.
    float x = 0.f;
    // x grows before each use, so MaleClothes1 sits at 100, FemaleClothes1 at 200 and Color15 at
    // 1200. No two selectors share an x, and none sits at 0, where the highlight is put back, so x
    // alone tells which one was found.
    for (const char* name : {"MaleClothes1", "FemaleClothes1", "FemaleClothes3", "Hat1", "Hat3", "Color1", "Color3",
                             "Color6", "Color11", "Color12", "Color13", "Color15"})
        Element(name, row, {x += 100.f, -50.f});
    auto xOf = [&](const char* name) { return At(&row->transform().Find(name)->gameObject()).x; };
    // One highlight carries all three controllers, each moving the same RectTransform. No frame is
    // stepped in this test; the Load methods are called directly.
    auto* outline = Element("Outline", row, {0, 0}, {80, 80});
    auto* clothes = outline->AddComponent<OutlineClothesController>();
    auto* colours = outline->AddComponent<OutlineColorController>();
    auto* hats = outline->AddComponent<OutlineHatController>();

    // A row without a stored name expects the default for its gender, with -1 treated as male. A
    // stored name wins over the default, as in the row of Color15, where the female default would
    // be Color13. The cape's default is Color12 for both genders.
    const struct {
        int gender;  // -1: none stored
        const char* key;
        const char* stored;  // null: none
        std::function<void()> place;
        const char* expected;
    } cases[] = {
        {-1, ConstStrings::CurrOutFitGameObject, nullptr, [&] { clothes->LoadOutfit(); }, "MaleClothes1"},
        {1, ConstStrings::CurrOutFitGameObject, nullptr, [&] { clothes->LoadOutfit(); }, "FemaleClothes1"},
        {1, ConstStrings::CurrOutFitGameObject, "FemaleClothes3", [&] { clothes->LoadOutfit(); }, "FemaleClothes3"},
        {0, ConstStrings::ShirtColorGameObject, nullptr, [&] { colours->LoadShirt(); }, "Color3"},
        {1, ConstStrings::ShirtColorGameObject, nullptr, [&] { colours->LoadShirt(); }, "Color13"},
        {1, ConstStrings::ShirtColorGameObject, "Color15", [&] { colours->LoadShirt(); }, "Color15"},
        {0, ConstStrings::CapeColorGameObject, nullptr, [&] { colours->LoadCape(); }, "Color12"},
        {1, ConstStrings::CapeColorGameObject, nullptr, [&] { colours->LoadCape(); }, "Color12"},
        {0, ConstStrings::PantsColorGameObject, nullptr, [&] { colours->LoadPants(); }, "Color3"},
        {1, ConstStrings::PantsColorGameObject, nullptr, [&] { colours->LoadPants(); }, "Color11"},
        {0, ConstStrings::ShoesColorGameObject, nullptr, [&] { colours->LoadShoes(); }, "Color1"},
        {1, ConstStrings::ShoesColorGameObject, "Color6", [&] { colours->LoadShoes(); }, "Color6"},
        {1, ConstStrings::CurrHatIndex, nullptr, [&] { hats->LoadHat(); }, "Hat1"},
        {0, ConstStrings::CurrHatIndex, "2", [&] { hats->LoadHat(); }, "Hat3"},
    };
    for (const auto& c : cases) {
        store->DeleteAll();
        if (c.gender >= 0) rt::Prefs::SetInt(ConstStrings::CharacterGender, c.gender);
        // The hat is stored as an integer index and the others as object names. Hat objects count
        // from one, so index 2 must lead to Hat3 and a missing index to Hat1.
        if (c.stored && std::string(c.key) == ConstStrings::CurrHatIndex)
            rt::Prefs::SetInt(c.key, std::stoi(c.stored));
        else if (c.stored)
            rt::Prefs::SetString(c.key, c.stored);
        // Without this a Load that does nothing could pass on the previous row's position: the two
        // cape rows both expect Color12.
        outline->GetComponent<rt::RectTransform>()->anchoredPosition = {0, 0};
        c.place();
        EXPECT_EQ(At(outline).x, xOf(c.expected)) << c.key << " by gender " << c.gender << ": " << c.expected;
        EXPECT_EQ(At(outline).y, -50.f);
    }
    rt::LogCapture log;
    // A stored name that matches no object in the row must be handled without a crash and named in
    // the log.
    rt::Prefs::SetString(ConstStrings::CurrOutFitGameObject, "NoSuchSelector");
    clothes->LoadOutfit();
    EXPECT_TRUE(log.Contains("NoSuchSelector")) << "a missing selector is reported, and the highlight stays";
}

TEST_F(WardrobeTest, SwatchesColourThePartInForce) {
    Model m = BuildModel("Male", &avatar->transform());
    auto* female = rt::GameObject::Create("Female", &avatar->transform());
    auto* swatch = Element("Color7", row, {0, 0});
    // The swatch's image supplies the colour that a click stores; there is no separate colour
    // field to keep in step with it.
    swatch->AddComponent<rt::Image>()->color = {1.f, 0.5f, 0.25f, 1.f};
    // CurrSet is static, so all swatches share it and it survives from test to test. It starts on
    // Pants here so that the reset to Shirt at the swatch's start can be seen.
    ColorSetterNew::CurrSet = ColorSetterNew::ObjectToSet::Pants;
    auto* setter = AddConfigured<ColorSetterNew>(swatch, [&](ColorSetterNew& s) {
        s.Male = m.root;
        s.Female = female;
    });
    auto* partButton = rt::GameObject::Create("Cape")->AddComponent<SetObjectToSet>();
    partButton->Type = ColorSetterNew::ObjectToSet::Cape;
    // Set before the click, so the colour is written with commas and must be read back from that
    // text in the same click.
    rt::NumberFormat::OverrideDecimalSeparator(',');
    engine.Step();
    // The swatch picks Player from Male and Female by the stored gender when it starts.
    EXPECT_EQ(setter->Player, m.root) << "no gender stored: the male model";
    EXPECT_EQ(ColorSetterNew::CurrSet, ColorSetterNew::ObjectToSet::Shirt) << "a swatch starts the panel on the shirt";

    setter->OnClick();
    EXPECT_EQ(rt::Prefs::GetString(ConstStrings::ShirtColorPref), "1 0,5 0,25");
    EXPECT_EQ(rt::Prefs::GetString(ConstStrings::ShirtColorGameObject), "Color7");
    EXPECT_EQ(shirt->color, rt::Color(1.f, 0.5f, 0.25f, 1.f)) << "read back on a comma device";

    // The part button talks to the swatch solely through CurrSet: it writes its Type there, and
    // the next swatch click stores and applies the colour for that part.
    partButton->OnClick();
    setter->OnClick();
    EXPECT_EQ(cape->color, rt::Color(1.f, 0.5f, 0.25f, 1.f));
    EXPECT_EQ(rt::Prefs::GetString(ConstStrings::CapeColorGameObject), "Color7");

    // The hat has a colour key but no swatch key, so no highlight name is kept for it. None and a
    // number outside the enumeration must store nothing.
    const struct {
        ColorSetterNew::ObjectToSet part;
        const char* colourKey;  // null: nothing stored
        const char* swatchKey;
    } parts[] = {{ColorSetterNew::ObjectToSet::Hat, ConstStrings::HatColorPref, nullptr},
                 {ColorSetterNew::ObjectToSet::Shoes, ConstStrings::ShoesColorPref, ConstStrings::ShoesColorGameObject},
                 {ColorSetterNew::ObjectToSet::Pants, ConstStrings::PantsColorPref, ConstStrings::PantsColorGameObject},
                 {ColorSetterNew::ObjectToSet::None, nullptr, nullptr},
                 {static_cast<ColorSetterNew::ObjectToSet>(9), nullptr, nullptr}};
    for (const auto& p : parts) {
        store->DeleteAll();
        ColorSetterNew::CurrSet = p.part;
        setter->OnClick();
        int keys = 0;
        // Counts over all nine colour and swatch keys, so that a write to another part's key fails
        // as well: shoes must give exactly 2, the hat 1, None 0.
        for (const char* k : {ConstStrings::HatColorPref, ConstStrings::ShoesColorPref, ConstStrings::PantsColorPref,
                              ConstStrings::ShirtColorPref, ConstStrings::CapeColorPref, ConstStrings::ShoesColorGameObject,
                              ConstStrings::PantsColorGameObject, ConstStrings::ShirtColorGameObject,
                              ConstStrings::CapeColorGameObject})
            keys += rt::Prefs::HasKey(k);
        EXPECT_EQ(keys, (p.colourKey ? 1 : 0) + (p.swatchKey ? 1 : 0)) << static_cast<int>(p.part);
        if (p.colourKey) {
            EXPECT_TRUE(rt::Prefs::HasKey(p.colourKey));
        }
        if (p.swatchKey) {
            EXPECT_EQ(rt::Prefs::GetString(p.swatchKey), "Color7");
        }
    }
}

TEST_F(WardrobeTest, ThePanelsGenderLayoutAndItsAvatar) {
    auto* maleIcon = rt::GameObject::Create("MaleIcon");
    auto* femaleIcon = rt::GameObject::Create("FemaleIcon");
    auto* maleList = rt::GameObject::Create("MaleClothes");
    auto* femaleList = rt::GameObject::Create("FemaleClothes");
    // The shop panel and the tab share the same clothing lists, but the panel alone knows the
    // icons. That difference tells below which of the two did the work.
    auto* panel = AddConfigured<GenderShopPanel>(row, [&](GenderShopPanel& p) {
        p.m_MaleCustomizationIcon = maleIcon;
        p.m_FemaleCustomizationIcon = femaleIcon;
        p.m_MaleClothing = {maleList};
        p.m_FemaleClothing = {femaleList};
    });
    auto* tab = AddConfigured<GenderCusomizationPanel>(rt::GameObject::Create("OutfitsTab"), [&](GenderCusomizationPanel& p) {
        p.m_MaleClothing = {maleList};
        p.m_FemaleClothing = {femaleList};
    });
    // Sits on the tab's object and passes its click on to the shop panel, which then lays out
    // lists and icons afresh.
    auto* again = AddConfigured<ClothingPanelReorganizer>(&tab->gameObject(), [&](ClothingPanelReorganizer& r) {
        r.m_GenderShopPanelScript = panel;
    });
    engine.Step();
    EXPECT_TRUE(maleIcon->activeSelf() && maleList->activeSelf());
    EXPECT_FALSE(femaleIcon->activeSelf() || femaleList->activeSelf()) << "no gender stored: the male layout";

    // Changing the stored gender moves nothing by itself; a click has to make a panel read it
    // again. No frame is stepped from here on, so the clicks take effect at once.
    rt::Prefs::SetInt(ConstStrings::CharacterGender, 1);
    tab->OnClick();
    EXPECT_TRUE(femaleList->activeSelf());
    EXPECT_FALSE(maleList->activeSelf());
    EXPECT_TRUE(maleIcon->activeSelf()) << "the tab leaves the icons alone";
    again->OnClick();
    EXPECT_TRUE(femaleIcon->activeSelf());
    EXPECT_FALSE(maleIcon->activeSelf());

    // A panel placed with its avatar named once hands it to every selector and swatch below it.
    auto* wardrobe = rt::GameObject::Create("Wardrobe");
    // The selector, the swatch and the two models must exist before WardrobeTarget is added,
    // because it hands the avatar out right then, without a step.
    auto* hat = rt::GameObject::Create("Hat1", &wardrobe->transform())->AddComponent<HatSetter>();
    auto* swatch = rt::GameObject::Create("Color1", &wardrobe->transform())->AddComponent<ColorSetterNew>();
    auto* maleModel = rt::GameObject::Create("Male", &avatar->transform());
    auto* femaleModel = rt::GameObject::Create("Female", &avatar->transform());
    AddConfigured<WardrobeTarget>(wardrobe, [&](WardrobeTarget& t) { t.Player = avatar; });
    EXPECT_EQ(hat->Player, avatar);
    // A hat selector receives the avatar itself, whereas a swatch receives the children named Male
    // and Female below it. Renaming those objects would break the link.
    EXPECT_EQ(swatch->Male, maleModel);
    EXPECT_EQ(swatch->Female, femaleModel);
}

}  // namespace
