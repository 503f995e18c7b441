// The shop screen's companions: tabs that follow the panel showing and the stored gender, the way in
// and the way back, the bank's next balance, and the developer's test buttons that stay inert (and
// out of sight) in a player's game.
#include "core/Fade.h"
#include "economy/Debug_ClearCoin.h"
#include "economy/MoneyEarned.h"
#include "economy/ResetBank.h"
#include "economy/ResetGold.h"
#include "economy/ShopBackBtn.h"
#include "economy/ShopButton.h"
#include "economy/ShopFixture.h"
#include "economy/ShopTabs.h"
#include "runtime/ui/Image.h"

namespace {

using shoptest::ShopTest;

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class ShopScreenTest : public ShopTest {};

TEST_F(ShopScreenTest, TheTabOfTheFirstPanelShowingIsBright) {
    rt::Prefs::SetInt(ConstStrings::CharacterGender, ConstStrings::Female);
    rt::GameObject* male = rt::GameObject::Create("MaleClothing");
    rt::GameObject* female = Hidden("FemaleClothing");
    rt::GameObject* panels[4];
    rt::Image* tabImages[4];
    for (int i = 0; i < 4; ++i) {
        panels[i] = i == 0 ? rt::GameObject::Create("Panel") : Hidden("Panel");
        tabImages[i] = rt::GameObject::Create("Tab")->AddComponent<rt::Image>();
        // A starting colour that is neither the bright nor the grey one, so a tab the component
        // never touched fails the check.
        tabImages[i]->color = rt::Color(0.1f, 0.2f, 0.3f);
    }
    auto* tabs = AddConfigured<ShopTabs>(rt::GameObject::Create("Tabs"), [&](ShopTabs& t) {
        t.m_PanelOne = panels[0];
        t.m_PanelTwo = panels[1];
        t.m_PanelThree = panels[2];
        t.m_PanelFour = panels[3];
        t.m_TabOne = tabImages[0];
        t.m_TabTwo = tabImages[1];
        t.m_TabThree = tabImages[2];
        t.m_TabFour = tabImages[3];
        t.m_MaleClothingIcon = male;
        t.m_FemaleClothingIcon = female;
    });
    const rt::Color bright = rt::Color::White(), grey(0.5f, 0.5f, 0.5f, 1.f);
    // Checks all four tabs, so a second bright tab fails as well. Panels and tabs are numbered
    // from 1 while the arrays start at 0, hence the i + 1.
    auto expectBright = [&](int chosen) {
        for (int i = 0; i < 4; ++i) {
            const rt::Color c = tabImages[i]->color;
            const rt::Color want = i + 1 == chosen ? bright : grey;
            EXPECT_TRUE(c.r == want.r && c.g == want.g && c.b == want.b && c.a == want.a) << "tab " << i + 1;
        }
    };
    engine.Step();
    expectBright(1);
    EXPECT_FALSE(male->activeSelf()) << "the stored gender's clothing only";
    EXPECT_TRUE(female->activeSelf());

    tabs->ShowPanel(3);
    engine.Step();
    EXPECT_FALSE(panels[0]->activeSelf());
    EXPECT_TRUE(panels[2]->activeSelf());
    expectBright(3);
    // Panels 2 and 3 are now both showing. Tab 2 must win although panel 3 was opened through
    // ShowPanel, which shows that the tabs follow the panels' state and not the last call.
    panels[1]->SetActive(true);
    engine.Step();
    expectBright(2);  // the first panel showing wins
    for (rt::GameObject* p : panels) p->SetActive(false);
    engine.Step();
    expectBright(2);  // none showing: unchanged
    rt::LogCapture log;
    tabs->ShowPanel(5);
    EXPECT_TRUE(log.Contains("no panel 5"));
}

TEST_F(ShopScreenTest, BackLeadsWhereTheShopWasEnteredFrom) {
    auto& scenes = SetScenes();
    for (const auto& [map, destination] : {std::pair{true, "StoryMenu"}, {false, "MainMenu"}}) {
        SCOPED_TRACE(destination);
        // A plain copy, because a structured binding cannot be captured by a lambda before C++20.
        const bool fromMap = map;
        auto* entered = AddConfigured<ShopButton>(rt::GameObject::Create("ShopEntry"),
                                                  [&](ShopButton& b) { b.m_ShouldReturnToStory = fromMap; });
        auto* back = rt::GameObject::Create("Back")->AddComponent<ShopBackBtn>();
        engine.Step();
        // The entry button's click leaves its choice in the static Loading::m_ReturnToStory, and
        // the back button picks its scene from that. The entry must therefore be clicked first in
        // each round.
        entered->OnClick();
        EXPECT_EQ(Loading::m_ReturnToStory, fromMap);
        rt::LogCapture log;
        back->OnClick();
        engine.Step();
        ASSERT_FALSE(scenes.loads.empty());
        // The list of loads grows over both rounds, so only its last entry belongs to this one.
        EXPECT_EQ(scenes.loads.back(), destination);
        EXPECT_TRUE(log.Contains("no Fade")) << "said when it has to load without a fade";
    }
    // With the scene's fade, back fades out first.
    rt::GameObject::Create("Fade")->AddComponent<Fade>();
    // The rounds above needed a scene without a Fade, so the Fade is created only after them. From
    // here on the back button finds one.
    auto* back = rt::GameObject::Create("Back")->AddComponent<ShopBackBtn>();
    Loading::m_ReturnToStory = true;
    engine.Step();
    // Earlier loads are still in the list, and "StoryMenu" is already among them, so a new load
    // shows only as growth in the count.
    const size_t before = scenes.loads.size();
    back->OnClick();
    engine.Step();
    EXPECT_EQ(scenes.loads.size(), before) << "still fading";
    // Ninety frames are enough for the fade to end and the load to follow.
    engine.StepFrames(90);
    ASSERT_GT(scenes.loads.size(), before);
    EXPECT_EQ(scenes.loads.back(), "StoryMenu");
}

TEST_F(ShopScreenTest, MoneyEarnedShowsTheBalanceAfterTheNextPayment) {
    // The smaller balances earn nothing and show unchanged. 1000.7 at 2% makes 1020.714, shown
    // without its fraction as 1020; 2500 at 3% makes 2575.
    const struct {
        float bank;
        const char* text;
    } cases[] = {{0.f, "0"}, {50.f, "50"}, {1000.7f, "1020"}, {2500.f, "2575"}};
    for (const auto& c : cases) {
        Store(0.f, c.bank);
        // A new label for each balance, so the text checked cannot be left over from the case
        // before.
        rt::GameObject* go = rt::GameObject::Create("Balance");
        rt::Text* label = go->AddComponent<rt::Text>();
        go->AddComponent<MoneyEarned>();
        engine.Step();
        EXPECT_EQ(label->text, c.text) << c.bank;
    }
}

TEST_F(ShopScreenTest, TestButtonsActOnlyInDeveloperMode) {
    Store(300.f, 20.f);
    // The player's round must come first: it expects the stored 300 and 20 untouched, and the
    // developer's round overwrites both.
    for (bool developer : {false, true}) {
        SCOPED_TRACE(developer);
        rt::Platform::SetDeveloperMode(developer);
        rt::Text* shown = Label("BankShown");
        auto* fillBank = AddConfigured<ResetBank>(rt::GameObject::Create("FillBank"), [&](ResetBank& b) { b.BankMoney = shown; });
        auto* fillWallet = rt::GameObject::Create("FillWallet")->AddComponent<ResetGold>();
        rt::GameObject::Create("ClearCoin")->AddComponent<Debug_ClearCoin>();
        engine.Step();
        EXPECT_EQ(fillBank->gameObject().activeSelf(), developer) << "out of sight in a player's game";
        EXPECT_EQ(fillWallet->gameObject().activeSelf(), developer);
        // Checked before the clicks, because filling the wallet below would hide whether
        // Debug_ClearCoin had emptied it.
        EXPECT_EQ(Bank::Instance().GetWalletMoney(), developer ? 0.f : 300.f) << "the wallet emptied only for testing";
        // Called directly even when the button is hidden, so the click handlers themselves have to
        // refuse outside developer mode.
        fillBank->OnClick();
        fillWallet->OnClick();
        EXPECT_EQ(Bank::Instance().GetDepositMoney(), developer ? 10000.f : 20.f);
        EXPECT_EQ(Bank::Instance().GetWalletMoney(), developer ? 1000.f : 300.f);
        EXPECT_EQ(shown->text, developer ? "10000" : "");
    }
}

}  // namespace
