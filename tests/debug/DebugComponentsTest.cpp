// The bank's debug label, the overlay shown in developer mode only, and erasing all data (the
// in-memory flags of a first run, at once into the start-up scene).
#include "debug/BringUpPopUp.h"
#include "debug/DebugManager.h"
#include "debug/DebugOverlay.h"
#include "debug/EraseData.h"
#include "debug/ResolutionDebug.h"

#include "climb/Pause.h"
#include "core/ConstStrings.h"
#include "economy/Bank.h"
#include "runtime/platform/Platform.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/Engine.h"
#include "runtime/ui/Text.h"
#include "story/Tutorial.h"
#include "support/PlayRig.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the debug components in a bare engine over an in-memory store and checks what they leave in
// labels, stored keys and static flags. Those statics outlive a fixture: erasing switches the
// tutorial on, so the destructor switches it off again for the tests that follow. The store is
// declared before the engine and so outlasts it, and Prefs drops its pointer before either is
// destroyed.
class DebugComponentsTest : public ::testing::Test {
protected:
    DebugComponentsTest() { rt::Prefs::Install(store.get()); }
    ~DebugComponentsTest() override {
        Tutorial::m_PlayTutorial = false;
        rt::Prefs::Install(nullptr);
    }
    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    rt::Engine engine;
};

TEST_F(DebugComponentsTest, TheBankLabelShowsTheWholeDeposit) {
    // The fraction is cut, not rounded: 99.9 shows 99, not 100. The seven digits of 9999999 still
    // fit a float exactly, so the label can show each of them.
    for (const auto& [deposit, shown] : {std::pair{99.9f, "99"}, std::pair{0.f, "0"}, std::pair{9999999.f, "9999999"}}) {
        rt::Prefs::SetFloat(ConstStrings::BankMoney, deposit);
        auto* label = rt::GameObject::Create("Bank")->AddComponent<rt::Text>();
        auto* debug = rt::GameObject::Create("Debug")->AddComponent<DebugManager>();
        debug->BankMoney = label;
        engine.Step();
        EXPECT_EQ(label->text, shown);
    }
}

TEST_F(DebugComponentsTest, TheOverlayAndItsReadOutsRunInDeveloperModeOnly) {
    for (bool developer : {false, true}) {
        // The mode has to be set before the overlay is activated further down, since the
        // components act on it as they start.
        rt::Platform::SetDeveloperMode(developer);
        auto* overlay = rt::GameObject::Create("Overlay");
        overlay->SetActive(false);
        overlay->AddComponent<DebugOverlay>();
        auto* width = rt::GameObject::Create("Width", &overlay->transform())->AddComponent<rt::Text>();
        auto* sizes = overlay->AddComponent<ResolutionDebug>();
        sizes->m_WidthLabel = width;
        // Both sizes go to one label, which is enough here because the test only asks whether
        // anything was written.
        sizes->m_HeightLabel = width;
        rt::GameObject::Create("Pop", &overlay->transform())->AddComponent<BringUpPopUp>();
        overlay->SetActive(true);
        engine.Step();
        // The overlay was switched on in both passes, so finding it inactive in the first shows
        // that it was turned off during activation or the frame.
        EXPECT_EQ(overlay->activeSelf(), developer);
        EXPECT_EQ(width->text.empty(), !developer) << "the read-outs only start where they are shown";
    }
    // Developer mode is static too and the last pass leaves it on, so it is put back for later
    // tests.
    rt::Platform::SetDeveloperMode(false);
}

TEST_F(DebugComponentsTest, ErasingEmptiesTheStoreResetsTheFlagsAndLoadsTheStartAtOnce) {
    auto source = std::make_shared<playtest::EmptyScenes>();
    engine.SetSceneSource(source);
    rt::Prefs::SetString(ConstStrings::CharacterName, "Ada");
    rt::Prefs::SetFloat(ConstStrings::WalletMoney, 500.f);
    rt::Prefs::SetString(ConstStrings::OwnsHatPrefix + std::string("3"), "");
    rt::Prefs::SetInt("ShowFacebookPopUp", 2);
    rt::Prefs::SetString("did", "abc");
    // Every flag is first set to the opposite of its first-run value, so a flag that erasing skips
    // shows up in the checks below.
    Tutorial::m_PlayTutorial = false;
    Tutorial::m_PhaseOneComplete = Tutorial::m_PhaseTwoComplete = true;
    Tutorial::m_PopUpOneComplete = Tutorial::m_PopUpTwoComplete = Tutorial::m_PopUpThreeComplete =
        Tutorial::m_PopUpFourComplete = true;
    Tutorial::m_FirstTimeSeeingDragonOne = Tutorial::m_FirstTimeSeeingDragonTwo =
        Tutorial::m_FirstTimeSeeingDragonThree = Tutorial::m_FirstTimeSeeingDragonFour = false;
    Pause::m_IsPaused = true;

    auto* erase = rt::GameObject::Create("Confirm")->AddComponent<EraseData>();
    // Called before the component has had a frame. The keys and flags are checked with no step in
    // between, so they must change within this call.
    erase->OnClick();
    for (const char* key : {ConstStrings::CharacterName, ConstStrings::WalletMoney, "OWNS_HAT_3", "ShowFacebookPopUp", "did"})
        EXPECT_FALSE(rt::Prefs::HasKey(key)) << key;
    EXPECT_FLOAT_EQ(Bank::Instance().GetWalletMoney(), 0.f);
    EXPECT_TRUE(Tutorial::m_PlayTutorial);
    // Joined with or, so a single flag left true fails the check; the next one uses and, where a
    // single false does.
    EXPECT_FALSE(Tutorial::m_PhaseOneComplete || Tutorial::m_PhaseTwoComplete || Tutorial::m_PopUpOneComplete ||
                 Tutorial::m_PopUpTwoComplete || Tutorial::m_PopUpThreeComplete || Tutorial::m_PopUpFourComplete);
    EXPECT_TRUE(Tutorial::m_FirstTimeSeeingDragonOne && Tutorial::m_FirstTimeSeeingDragonTwo &&
                Tutorial::m_FirstTimeSeeingDragonThree && Tutorial::m_FirstTimeSeeingDragonFour);
    EXPECT_FALSE(Pause::m_IsPaused);
    // The click only asks for the scene; the load itself waits for the step below.
    EXPECT_EQ(engine.pendingScene(), "Splash");
    engine.Step();
    EXPECT_EQ(engine.activeSceneName(), "Splash") << "at the end of the same frame, with no fade";
    // Comparing the whole list also rules out a second load.
    EXPECT_EQ(source->loads, std::vector<std::string>{"Splash"});
}

}  // namespace
