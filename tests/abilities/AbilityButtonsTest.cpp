// The ability buttons: the fade of SpellBtns, what the abilities show and hide, the end of the
// buttons with the HUD, the shop's dash items, and the developer keys that grant levels.
#include "AbilityRig.h"

#include "abilities/AbilityDebugKeys.h"
#include "abilities/DashItemManager.h"
#include "abilities/SpellBtns.h"

#include <optional>
#include <string>

namespace abilitytest {
namespace {

using rt::Key;

// SpellBtns keeps its fades to derived buttons; this one lets the test press them.
class FadingButton : public SpellBtns {
public:
    using SpellBtns::FadeIn;
    using SpellBtns::FadeOut;
    bool canFadeIn() const { return m_CanFadeIn; }
    bool canFadeOut() const { return m_CanFadeOut; }
};

// Out allowed -> fading out -> in allowed -> fading in -> out allowed: a fade-in before any
// fade-out ends does nothing, a second fade-out is ignored, a second fade-in runs beside the first;
// each full fade takes about 0.2 s and only the alpha changes.
TEST_F(AbilityTest, SpellButtonsFadeOutThenInAndIgnorePressesOutOfTurn) {
    rt::GameObject* button = rt::GameObject::Create("Dash Button");
    auto* image = button->AddComponent<rt::RawImage>();
    image->color = rt::Color(0.2f, 0.4f, 0.6f, 1.f);
    auto* fader = rt::GameObject::Create("Fader")->AddComponent<FadingButton>();
    engine.Step();
    fader->FadeIn(button);
    engine.StepFrames(3);
    EXPECT_EQ(image->color.a, 1.f) << "a fade-in right after creation does nothing";

    fader->FadeOut(button);
    fader->FadeOut(button);
    engine.StepFrames(6);
    // Seven steps of 1/12 each: the first inside the call, then one a frame.
    EXPECT_NEAR(image->color.a, 1.f - 7.f / 12.f, 1e-4f);
    fader->FadeIn(button);
    EXPECT_FALSE(fader->canFadeIn()) << "not before the fade-out ends";
    engine.StepFrames(8);
    EXPECT_LE(image->color.a, 0.01f);
    EXPECT_EQ(image->color.r, 0.2f);
    EXPECT_EQ(image->color.b, 0.6f);
    EXPECT_TRUE(fader->canFadeIn());
    EXPECT_FALSE(fader->canFadeOut());

    fader->FadeIn(button);
    engine.StepFrames(3);
    fader->FadeIn(button);
    EXPECT_TRUE(fader->canFadeIn()) << "a fade-in leaves the way open while it runs";
    engine.StepFrames(12);
    EXPECT_GE(image->color.a, 1.f);
    EXPECT_LT(image->color.a, 1.1f);
    EXPECT_FALSE(fader->canFadeIn());
    EXPECT_TRUE(fader->canFadeOut());
    EXPECT_EQ(image->color.g, 0.4f);
}

// The Dash Button is hidden while the cool-down runs or the dash is unaffordable and comes back in
// its own colour; the controller's dash tints it blue. The Lightning button follows what the
// player can pay. Both go with the HUD (TurnOffGUI), and the abilities stop for the scene.
TEST_F(AbilityTest, TheAbilitiesShowHideTintAndFinallyRemoveTheirButtons) {
    rt::Prefs::SetInt(ConstStrings::DashEnabled, 1);
    rt::Prefs::SetInt(ConstStrings::CurrentAttackLevel, 1);
    BuildAbilityRig();
    dashButton->GetComponent<rt::RawImage>()->color = rt::Color(0.5f, 0.8f, 1.f, 1.f);
    AddDashLevels([](DashAbility& d) { d.dashCoolDown.delayTime = 1.f; });
    AttackAbility* attack = AddAttack();
    SetGold(0.f, 0.f);
    engine.StepSeconds(1.2f);
    EXPECT_FALSE(dashButton->activeSelf());
    EXPECT_FALSE(lightningButton->activeSelf());
    SetGold(2.f, 1.f);
    engine.Step();
    EXPECT_TRUE(dashButton->activeSelf());
    EXPECT_TRUE(lightningButton->activeSelf());

    Press(Key::Space, true);
    engine.Step();
    ASSERT_TRUE(Dash()->IsActivated());
    EXPECT_EQ(dashButton->GetComponent<rt::RawImage>()->color, rt::Color(0.f, 0.f, 1.f, 1.f));
    Press(Key::Space, false);
    engine.Step();
    EXPECT_FALSE(Dash()->IsActivated()) << "the controller's dash ends when the button is let go";
    EXPECT_FALSE(dashButton->activeSelf()) << "hidden through the cool-down";
    SetGold(10.f, 0.f);
    engine.StepSeconds(1.1f);
    EXPECT_TRUE(dashButton->activeSelf());
    EXPECT_EQ(dashButton->GetComponent<rt::RawImage>()->color, rt::Color(0.5f, 0.8f, 1.f, 1.f));

    TowerAbility::TurnOffAllGUI();
    engine.Step();
    EXPECT_EQ(rt::GameObject::Find("Dash Button"), nullptr);
    EXPECT_EQ(rt::GameObject::Find("Lightning button"), nullptr);
    EXPECT_TRUE(Dash()->stopUpdating);
    EXPECT_TRUE(attack->stopUpdating);
    Tap(Key::Space);
    Tap(Key::A);
    EXPECT_FALSE(Dash()->IsActivated());
    EXPECT_EQ(CoinTracker::NumCoins, 10.f) << "nothing is paid once the buttons are gone";
    EXPECT_EQ(Played("LightningCast"), 0);
}

// A dash item leaves the shop once the player owns its level: the first once the dash is enabled,
// the others once the stored level reaches theirs.
TEST_F(AbilityTest, OwnedDashItemsLeaveTheShop) {
    struct Case {
        std::optional<int> enabled, level;
        bool shown[3];
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, {true, true, true}},
        {1, std::nullopt, {false, true, true}},
        {1, 2, {false, false, true}},
        {std::nullopt, 3, {true, false, false}},
        {0, 1, {true, true, true}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("enabled " + (k.enabled ? std::to_string(*k.enabled) : std::string("none")) + ", level " +
                     (k.level ? std::to_string(*k.level) : std::string("none")));
        rt::Prefs::DeleteAll();
        if (k.enabled) rt::Prefs::SetInt(ConstStrings::DashEnabled, *k.enabled);
        if (k.level) rt::Prefs::SetInt(ConstStrings::CurrDashLevel, *k.level);
        rt::GameObject* shop = Inactive("Shop");
        auto* manager = shop->AddComponent<DashItemManager>();
        rt::GameObject* items[3];
        for (int i = 0; i < 3; ++i) items[i] = rt::GameObject::Create("Dash" + std::to_string(i + 1), &shop->transform());
        manager->Dash1 = items[0];
        manager->Dash2 = items[1];
        manager->Dash3 = items[2];
        shop->SetActive(true);
        engine.Step();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(items[i]->activeSelf(), k.shown[i]) << "item " << i + 1;
        rt::Destroy(shop);
        engine.Step();
    }
}

// Only in developer mode, each press of the keys grants the next level: the dash is enabled first,
// then levels 2 and 3; the lightning rises from none to 5. Nothing goes past the top.
TEST_F(AbilityTest, DeveloperKeysGrantTheNextLevelAndOnlyInDeveloperMode) {
    auto* keys = rt::GameObject::Create("Keys")->AddComponent<AbilityDebugKeys>();
    engine.Step();
    Tap(keys->dashKey);
    Tap(keys->attackKey);
    EXPECT_FALSE(rt::Prefs::HasKey(ConstStrings::DashEnabled));
    EXPECT_FALSE(rt::Prefs::HasKey(ConstStrings::CurrentAttackLevel));

    rt::Platform::SetDeveloperMode(true);
    const int dashSteps[][2] = {{1, 1}, {1, 2}, {1, 3}, {1, 3}};
    for (const auto& want : dashSteps) {
        Tap(keys->dashKey);
        EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::DashEnabled), want[0]);
        EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::CurrDashLevel, 1), want[1]);
    }
    for (int level : {1, 2, 3, 4, 5, 5}) {
        Tap(keys->attackKey);
        EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::CurrentAttackLevel), level);
    }
}

}  // namespace
}  // namespace abilitytest
