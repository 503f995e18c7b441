// The story's end-to-end rig: the game's scenes headless from an empty save, the tutorial's flags
// and the loading screen's statics put back around each test, stepping until a scene or a state
// comes, and clicks on widgets; and the wizard's introduction placed in a play scene as a boss
// scene places it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "climb/CoinTracker.h"
#include "climb/PauseButton.h"
#include "core/Mediator.h"
#include "levels/Loading.h"
#include "runtime/data/ContentPath.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/data/TemplateStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/random/Random.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/scene/Engine.h"
#include "story/FirstTimeDragon.h"
#include "story/FirstTimeDragonBtn.h"
#include "story/StoryRig.h"
#include "support/UiInput.h"

namespace storye2e {

// Into the running play scene, the wizard's introduction of `boss` (1 to 4) from its template,
// handed the HUD's pause button and menu.
inline void PlaceWizard(int boss) {
    std::string error;
    rt::GameObject* templ =
        rt::TemplateStore::Instance().Get(rt::ContentPath::DefaultDir(), "WizardPopUp_" + std::to_string(boss), error);
    ASSERT_NE(templ, nullptr) << error;
    rt::GameObject* intro = rt::Instantiate(*templ);
    auto* pause = rt::GameObject::Find("PlayRig/HUD/PauseButton")->GetComponent<PauseButton>();
    auto* first = intro->GetComponent<FirstTimeDragon>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_Scene, boss - 1);
    first->m_PauseBtn = pause;
    first->m_PauseMenu = Mediator::Instance()->PauseMenu;
    intro->transform().Find("PopUp/Fight")->gameObject().GetComponent<FirstTimeDragonBtn>()->m_PauseBtn = pause;
}

class StoryFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Prefs::DeleteAll();
        rt::Random::Seed(5);
        Reset();
        CoinTracker::NumCoins = 0.f;
        // As the headless game runs: the null renderer empties the frame's draw lists.
        engine.GetSystem<rt::RenderSystem>();
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
    }
    void TearDown() override {
        rt::Prefs::DeleteAll();
        Reset();
    }
    static void Reset() {
        storytest::ResetTutorial();
        Loading::m_DestinationLevel.clear();
        Loading::m_ReturnToStory = false;
    }

    bool Until(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f) && !done(); ++i) engine.Step();
        return done();
    }
    bool UntilScene(const std::string& scene, float seconds = 5.f) {
        return Until([&] { return engine.activeSceneName() == scene; }, seconds);
    }
    static bool Shown(const std::string& path) { return rt::GameObject::Find(path) != nullptr; }
    void Click(const std::string& path) { uitest::Click(engine, path); }

    rt::Engine engine;
};

}  // namespace storye2e
