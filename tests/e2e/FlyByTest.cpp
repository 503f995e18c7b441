// The dragon's fly-by as it ships, placed on the first level's climb 15 units above the start: the
// climbing avatar sets it off, the dragon crosses the view with its roar and the rocks stop; for a
// player without the dash it is granted, with the desktop panel over a frozen game, whose button
// plays on with the dash enabled. A player who has the dash sees the dragon and climbs on. The story
// places one half way up the second level.
#include "bosses/SpawnerStopTrigger.h"
#include "climb/Autopilot.h"
#include "climb/ControllerBase.h"
#include "climb/ControllerManager.h"
#include "climb/PlayerEntity.h"
#include "climb/PlayerHeightReader.h"
#include "core/ConstStrings.h"
#include "core/Mediator.h"
#include "levels/LevelEndTrigger.h"
#include "runtime/data/ContentPath.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/data/TemplateStore.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/random/Random.h"
#include "runtime/render/Camera.h"
#include "runtime/scene/Engine.h"
#include "runtime/time/Time.h"
#include "support/UiInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class FlyByTest : public ::testing::TestWithParam<bool> {
protected:
    FlyByTest() { rt::Prefs::Install(store.get()); }
    ~FlyByTest() override {
        rt::Time::SetTimeScale(1.f);
        LevelEndTrigger::LevelComplete = false;
        rt::Prefs::Install(nullptr);
    }

    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    rt::Engine engine;
};

TEST_P(FlyByTest, TheClimbSetsOffTheFlyByWhichGrantsTheDashWhereItIsNotYetEnabled) {
    const bool hasDash = GetParam();
    if (hasDash) rt::Prefs::SetInt(ConstStrings::DashEnabled, 1);
    rt::Random::Seed(3);
    engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
    auto* pilot = rt::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
    rt::DontDestroyOnLoad(&pilot->gameObject());
    ASSERT_TRUE(engine.LoadSceneNow("Level_1"));
    Mediator* m = Mediator::Instance();
    ASSERT_TRUE(m && m->Player && m->ObstacleSpawner && m->MainCamera);

    std::string error;
    rt::GameObject* templ = rt::TemplateStore::Instance().Get(rt::ContentPath::DefaultDir(), "DragonFlyBy", error);
    ASSERT_NE(templ, nullptr) << error;
    const float at = m->Player->transform().position().y + 15.f;
    rt::GameObject* flyBy = rt::Instantiate(*templ, glm::vec3(0.f, at, 0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
    auto* trigger = flyBy->GetComponent<SpawnerStopTrigger>();
    ASSERT_NE(trigger, nullptr);
    trigger->theSpanwer = m->ObstacleSpawner;
    trigger->theCamera = m->MainCamera;
    const rt::Ref<rt::GameObject> dragon = trigger->theDragon;
    ASSERT_TRUE(dragon);
    EXPECT_FALSE(dragon->activeSelf());

    int frames = 0;
    while (!dragon->activeSelf() && frames < 60 * 30) {
        engine.Step();
        ++frames;
    }
    ASSERT_TRUE(dragon->activeSelf()) << "the climb reached the fly-by";
    EXPECT_GE(PlayerHeightReader::PlayerMaxHeight(), at - 3.f);
    EXPECT_FALSE(m->ObstacleSpawner->activeSelf()) << "the rocks stop";
    EXPECT_FLOAT_EQ(rt::Camera::main()->farClipPlane, 40.f);
    const float startX = dragon->transform().position().x;
    engine.StepSeconds(1.f);
    EXPECT_GT(dragon->transform().position().x, startX + 15.f) << "it crosses the view";
    engine.StepSeconds(1.1f);
    EXPECT_FALSE(dragon->activeSelf()) << "and is gone after two seconds";

    rt::GameObject* panel = rt::GameObject::Find("DragonFlyBy/DashPanels/DashPopUpStandalone");
    EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::DashEnabled, 0), 1);
    if (hasDash) {
        EXPECT_EQ(panel, nullptr) << "no panel for a player who has the dash";
        EXPECT_EQ(rt::Time::timeScale(), 1.f);
        return;
    }
    ASSERT_NE(panel, nullptr) << "the desktop panel";
    EXPECT_EQ(rt::GameObject::Find("DragonFlyBy/DashPanels/DashPopUpMobile"), nullptr);
    EXPECT_EQ(rt::Time::timeScale(), 0.f) << "play waits on the panel";
    ControllerBase* controller = ControllerManager::Instance()->GetTowerController();
    EXPECT_TRUE(controller->stopRotation);
    const glm::vec3 still = m->Player->transform().position();
    engine.StepFrames(30);
    EXPECT_EQ(m->Player->transform().position(), still);

    pilot->SetEnabled(false);  // the hand on the button is the player's
    engine.StepFrames(2);
    uitest::Click(engine, "DragonFlyBy/DashPanels/DashPopUpStandalone/Window/Go");
    EXPECT_EQ(rt::Time::timeScale(), 1.f);
    EXPECT_FALSE(controller->stopRotation);
    EXPECT_EQ(rt::GameObject::Find("DragonFlyBy/DashPanels/DashPopUpStandalone"), nullptr) << "the panel closes";
    engine.StepFrames(10);
    EXPECT_NE(m->Player->transform().position(), still) << "play goes on";
}

// The story's fly-by, half way up the second level: a new climber played up by the autopilot meets
// it, the rocks stop and the dash is granted with its panel; the player's click plays on, and the
// autopilot climbs on past it with the dash to use.
TEST_F(FlyByTest, HalfWayUpTheSecondLevelTheFlyByGrantsTheDashAndTheClimbGoesOn) {
    rt::Random::Seed(3);
    engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
    auto* pilot = rt::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
    rt::DontDestroyOnLoad(&pilot->gameObject());
    ASSERT_TRUE(engine.LoadSceneNow("Level_2"));
    Mediator* m = Mediator::Instance();
    ASSERT_TRUE(m && m->Player && m->ObstacleSpawner && m->Tower);
    const std::string panel = "DragonFlyBy/DashPanels/DashPopUpStandalone";
    auto shown = [&] {
        rt::GameObject* o = rt::GameObject::Find(panel);
        return o && o->activeInHierarchy();
    };
    int frames = 0;
    while (!shown() && frames < 60 * 80) {
        engine.Step();
        ++frames;
    }
    ASSERT_TRUE(shown()) << "the climb met the fly-by; best height " << PlayerHeightReader::PlayerMaxHeight();
    EXPECT_GE(PlayerHeightReader::PlayerMaxHeight(), 68.f) << "half way up";
    EXPECT_FALSE(m->ObstacleSpawner->activeSelf()) << "the rocks stop";
    EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::DashEnabled, 0), 1);
    EXPECT_EQ(rt::Time::timeScale(), 0.f) << "play waits on the panel";

    pilot->SetEnabled(false);
    engine.StepFrames(2);
    uitest::Click(engine, panel + "/Window/Go");
    EXPECT_FALSE(shown()) << "the panel closes";
    EXPECT_EQ(rt::Time::timeScale(), 1.f);
    pilot->SetEnabled(true);
    const float met = PlayerHeightReader::PlayerMaxHeight();
    engine.StepSeconds(15.f);
    EXPECT_GT(PlayerHeightReader::PlayerMaxHeight(), met + 15.f) << "the climb goes on";
    EXPECT_FALSE(m->Player->IsDoomed);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutTheDash, FlyByTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "HasTheDash" : "NoDashYet"; });

}  // namespace
