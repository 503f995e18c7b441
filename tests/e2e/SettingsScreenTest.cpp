// The settings screen as a player works it, in the real content: by mouse and by keys, a change is
// heard at once and kept; the controls page binds a key; "defaults" puts everything back; the main
// menu leads there (and to the statistics) and back, by keys and by clicks; and from the pause menu
// it opens over the run, which is still there after.
#include "climb/PauseButton.h"
#include "core/GameSettings.h"
#include "levels/Loading.h"
#include "runtime/audio/AudioMixerGroup.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/input/Input.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/MenuPanel.h"
#include "runtime/ui/Text.h"
#include "support/UiInput.h"

#include <gtest/gtest.h>

namespace {

using uitest::Click;

float Volume(const char* group) { return rt::AudioMixerGroup::Find(group)->volume; }

class SettingsScreenTest : public ::testing::Test {
protected:
    SettingsScreenTest() {
        rt::Prefs::Install(store.get());
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
    }
    ~SettingsScreenTest() override {
        Loading::m_DestinationLevel.clear();  // the main menu's flow sets it
        rt::Prefs::Install(nullptr);
        GameSettings::ApplyAll();
    }
    void Key(rt::Key k) {
        rt::Input::SetKey(k, true);
        engine.Step();
        rt::Input::SetKey(k, false);
        engine.Step();
    }
    static std::string ValueOf(const std::string& row) {
        rt::GameObject* o = rt::GameObject::Find(row + "/Value/Text");
        return o ? o->GetComponent<rt::Text>()->text : "(no row " + row + ")";
    }
    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    rt::Engine engine;
};

constexpr const char* kRows = "UI/Panel/Pages/Sound/Rows/";

TEST_F(SettingsScreenTest, ChangesByMouseAndByKeysAreHeardAtOnceAndKept) {
    ASSERT_TRUE(engine.LoadSceneNow("Settings"));
    engine.StepFrames(40);  // past the fade-in
    const std::string effects = std::string(kRows) + "Effects";
    EXPECT_EQ(ValueOf(effects), "100 %");
    Click(engine, effects + "/Minus");
    EXPECT_NEAR(Volume("Effects"), 0.9f, 1e-5f);
    EXPECT_NEAR(store->GetFloat("settings.effects_volume"), 0.9f, 1e-5f);
    EXPECT_EQ(ValueOf(effects), "90 %");

    // By keys: the focus shows on the first tab, goes down to the music row's "-", Return presses it.
    Key(rt::Key::DownArrow);
    rt::MenuPanel* panel = rt::MenuPanel::Top();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->focusShown());
    EXPECT_EQ(panel->focused()->gameObject().name, "Tab0");
    Key(rt::Key::DownArrow);
    EXPECT_EQ(panel->focused()->gameObject().name, "Minus");
    Key(rt::Key::Return);
    Key(rt::Key::Return);
    EXPECT_NEAR(Volume("Music"), 0.8f, 1e-5f);
    Key(rt::Key::RightArrow);
    EXPECT_EQ(panel->focused()->gameObject().name, "Plus");
    Key(rt::Key::Return);
    EXPECT_NEAR(Volume("Music"), 0.9f, 1e-5f);
    Click(engine, std::string(kRows) + "Mute/Plus");
    EXPECT_EQ(Volume("Music"), 0.f);
    EXPECT_EQ(ValueOf(std::string(kRows) + "Mute"), "On");

    // The controls: the potion gets the key P as well.
    Click(engine, "UI/Panel/Tabs/Tab1");
    const std::string potion = "UI/Panel/Pages/Controls/Steering/KeyPotion";
    EXPECT_EQ(ValueOf(potion), "S");
    Click(engine, potion + "/Change");
    EXPECT_EQ(ValueOf(potion), "Press a key");
    Key(rt::Key::P);
    EXPECT_EQ(ValueOf(potion), "P");
    EXPECT_EQ(GameSettings::Index("key_potion"), static_cast<int>(rt::Key::P));
    Click(engine, potion + "/Change");
    Key(rt::Key::UpArrow);  // the menus' key: refused
    EXPECT_EQ(ValueOf(potion), "P");
    EXPECT_FALSE(rt::GameObject::Find(std::string(kRows) + "Music")) << "the sound page is hidden";
    EXPECT_FALSE(rt::GameObject::Find("UI/Panel/Pages/Controls/Steering/Tilt")) << "a desktop has no tilt row";

    Click(engine, "UI/Panel/Buttons/Defaults");
    EXPECT_EQ(Volume("Music"), 1.f);
    EXPECT_EQ(Volume("Effects"), 1.f);
    EXPECT_EQ(ValueOf(potion), "S");
}

TEST_F(SettingsScreenTest, TheMainMenuLeadsThereAndBackAndThePauseMenuKeepsTheRun) {
    ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
    engine.StepFrames(60);
    // By keys: the first press shows the focus on the story, four more go down to the settings.
    for (int i = 0; i < 5; ++i) Key(rt::Key::DownArrow);
    rt::MenuPanel* menu = rt::MenuPanel::Top();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->focusShown());
    EXPECT_EQ(menu->focused()->gameObject().name, "Settings");
    Key(rt::Key::Return);
    engine.StepFrames(90);
    ASSERT_EQ(engine.activeSceneName(), "Settings");
    engine.StepFrames(40);
    Key(rt::Key::Escape);  // back
    engine.StepFrames(60);
    EXPECT_EQ(engine.activeSceneName(), "MainMenu");
    Click(engine, "Menu/Statistics");
    engine.StepFrames(90);
    ASSERT_EQ(engine.activeSceneName(), "Statistics");
    engine.StepFrames(40);
    Click(engine, "UI/Panel/Buttons/Back");
    engine.StepFrames(60);
    EXPECT_EQ(engine.activeSceneName(), "MainMenu");

    ASSERT_TRUE(engine.LoadSceneNow("Endless"));
    engine.StepFrames(30);
    Key(rt::Key::Escape);
    ASSERT_TRUE(PauseButton::IsPaused);
    Click(engine, "PlayRig/HUD/PauseMenu/Settings");
    rt::GameObject* overlay = rt::GameObject::Find("PlayRig/HUD/PauseMenu/SettingsPanel");
    ASSERT_NE(overlay, nullptr) << "the settings open over the run";
    Click(engine, "PlayRig/HUD/PauseMenu/SettingsPanel/Pages/Sound/Rows/Effects/Minus");
    EXPECT_NEAR(Volume("Effects"), 0.9f, 1e-5f);
    Click(engine, "PlayRig/HUD/PauseMenu/SettingsPanel/Buttons/Back");
    EXPECT_FALSE(overlay->activeInHierarchy());
    EXPECT_EQ(engine.activeSceneName(), "Endless");
    EXPECT_TRUE(PauseButton::IsPaused) << "the run waits under the pause menu";
    Click(engine, "PlayRig/HUD/PauseMenu/Statistics");
    EXPECT_TRUE(rt::GameObject::Find("PlayRig/HUD/PauseMenu/StatisticsPanel"));
    Click(engine, "PlayRig/HUD/PauseMenu/StatisticsPanel/Buttons/Back");
    EXPECT_FALSE(rt::GameObject::Find("PlayRig/HUD/PauseMenu/StatisticsPanel"));
    Click(engine, "PlayRig/HUD/PauseMenu/Resume");
    EXPECT_FALSE(PauseButton::IsPaused);
}

}  // namespace
