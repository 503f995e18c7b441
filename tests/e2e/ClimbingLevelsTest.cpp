// Every climbing level of the story is won by the autopilot from an empty save: it reaches the
// roof (or, on the last climb of a world, the pre-boss roof, which leads into the boss fight, by the
// dragon's cutscene in the first world), clicking on through the dragon's fly-by.
#include "climb/Autopilot.h"
#include "levels/LevelEndTrigger.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/log/Log.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/random/Random.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/scene/Engine.h"
#include "runtime/time/Time.h"
#include "support/UiInput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct Climb {
    int level;
    float seconds;  // well beyond the autopilot's time for the climb
    bool preBoss;
};

class ClimbingLevelsTest : public ::testing::TestWithParam<Climb> {};

TEST_P(ClimbingLevelsTest, TheAutopilotWinsTheLevel) {
    const Climb c = GetParam();
    rt::Prefs::DeleteAll();
    rt::Engine engine;
    rt::Random::Seed(5);  // after the engine, which resets the random numbers
    engine.GetSystem<rt::RenderSystem>();
    engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
    rt::GameObject* pilot = rt::GameObject::Create("Autopilot");
    pilot->AddComponent<Autopilot>();
    rt::DontDestroyOnLoad(pilot);
    const std::string scene = "Level_" + std::to_string(c.level);
    ASSERT_TRUE(engine.LoadSceneNow(scene));
    rt::LogCapture log;
    const std::string boss = "Level_" + std::to_string(c.level + 1);
    auto won = [&] { return c.preBoss ? log.Contains("Player Checked") : LevelEndTrigger::LevelComplete; };
    // The dragon's fly-by grants a new climber the dash with a panel that the autopilot cannot click.
    const std::string dashPanel = "DragonFlyBy/DashPanels/DashPopUpStandalone";
    for (int i = 0; i < static_cast<int>(c.seconds * 60.f) && !won(); ++i) {
        engine.Step();
        if (rt::Time::timeScale() != 0.f || !rt::GameObject::Find(dashPanel)) continue;
        pilot->GetComponent<Autopilot>()->SetEnabled(false);  // the hand on the button is the player's
        engine.StepFrames(2);
        uitest::Click(engine, dashPanel + "/Window/Go");
        pilot->GetComponent<Autopilot>()->SetEnabled(true);
    }
    EXPECT_TRUE(won()) << scene << ": the autopilot did not reach the roof in " << c.seconds << " s";
    if (c.preBoss) {
        EXPECT_EQ(rt::Prefs::GetInt("Level" + std::to_string(c.level + 1)), 1) << "the boss level is unlocked";
        // The Vale's last roof leads by the cutscene of the dragon's gate; the others straight on.
        const std::string next = c.level == 3 ? "Cutscene_3" : boss;
        for (int i = 0; i < 180 && engine.activeSceneName() != next; ++i) engine.Step();
        EXPECT_EQ(engine.activeSceneName(), next) << "the pre-boss roof leads on to " << next;
    }
    rt::Prefs::DeleteAll();
}

INSTANTIATE_TEST_SUITE_P(Story, ClimbingLevelsTest,
                         ::testing::Values(Climb{1, 60, false}, Climb{2, 80, false}, Climb{3, 100, true},
                                           Climb{5, 100, false}, Climb{6, 120, false}, Climb{7, 140, true},
                                           Climb{9, 150, false}, Climb{10, 170, false}, Climb{11, 190, true},
                                           Climb{13, 200, false}, Climb{14, 220, false}, Climb{15, 250, true}),
                         [](const ::testing::TestParamInfo<Climb>& info) { return "Level_" + std::to_string(info.param.level); });

// The fourth world's climbs are fair over many seeds, not one: rocks, platforms and lava heated in
// their band leave a good player a way up. The autopilot wins at least 11 of 12 seeds of each.
TEST(FourthWorldClimbingLevelsTest, EachClimbIsWonOverTwelveSeeds) {
    for (const Climb c : {Climb{13, 200, false}, Climb{14, 220, false}, Climb{15, 250, true}}) {
        int wins = 0;
        std::string lost;
        for (int seed = 1; seed <= 12; ++seed) {
            rt::Prefs::DeleteAll();
            LevelEndTrigger::LevelComplete = false;
            rt::Engine engine;
            rt::Random::Seed(static_cast<std::uint64_t>(seed));
            engine.GetSystem<rt::RenderSystem>();
            engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
            rt::GameObject* pilot = rt::GameObject::Create("Autopilot");
            pilot->AddComponent<Autopilot>();
            rt::DontDestroyOnLoad(pilot);
            ASSERT_TRUE(engine.LoadSceneNow("Level_" + std::to_string(c.level)));
            rt::LogCapture log;
            auto won = [&] { return c.preBoss ? log.Contains("Player Checked") : LevelEndTrigger::LevelComplete; };
            for (int i = 0; i < static_cast<int>(c.seconds * 60.f) && !won(); ++i) engine.Step();
            if (won()) ++wins;
            else lost += " " + std::to_string(seed);
        }
        EXPECT_GE(wins, 11) << "Level_" << c.level << " lost seeds" << lost;
    }
    rt::Prefs::DeleteAll();
    LevelEndTrigger::LevelComplete = false;
}

}  // namespace
