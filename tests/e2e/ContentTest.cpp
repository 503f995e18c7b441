// Every scene the game ships loads from its data and runs; lava rock heats in one band per climb.
#include "climb/TriggerSetLavaPlatform.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/log/Log.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ContentTest, EverySceneInTheIndexLoadsAndRuns) {
    rt::Engine engine;
    auto loader = std::make_shared<rt::SceneLoader>();
    engine.SetSceneSource(loader);
    int scenes = 0;
    for (int i = 0;; ++i) {
        std::optional<std::string> name = loader->NameOfIndex(i);
        if (!name) break;
        ++scenes;
        rt::LogCapture logs;
        ASSERT_TRUE(engine.LoadSceneNow(*name)) << *name << ": " << (logs.Lines().empty() ? "" : logs.Lines().back().text);
        EXPECT_EQ(engine.activeSceneName(), *name);
        engine.StepFrames(30);
        for (const auto& line : logs.Lines())
            EXPECT_NE(line.level, rt::LogLevel::Error) << *name << ": " << line.text;
    }
    EXPECT_GE(scenes, 1);
}

}  // namespace

namespace {

// The shared materials and clips are the run's: an engine after another publishes them again.
TEST(ContentTest, AnEngineAfterAnotherLoadsTheScenesAgain) {
    {
        rt::Engine first;
        first.SetSceneSource(std::make_shared<rt::SceneLoader>());
        ASSERT_TRUE(first.LoadSceneNow("Level_1"));
    }
    rt::Engine engine;
    engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
    rt::LogCapture logs;
    EXPECT_TRUE(engine.LoadSceneNow("Level_1")) << (logs.Lines().empty() ? "" : logs.Lines().back().text);
    engine.StepFrames(5);
    for (const auto& line : logs.Lines()) EXPECT_NE(line.level, rt::LogLevel::Error) << line.text;
}

}  // namespace

namespace {

// Lava rock is heated by the play rig's one heat volume: a second one (a scene's own band) heated
// the hot worlds' flaring rock twice on its way down. Those worlds lower the rig's band to just
// above a jump's reach, so the rock flares as the avatar nears it; the others keep it 7 to 12 above.
TEST(ContentTest, EveryClimbHeatsItsLavaInOneBandWhichTheHotWorldsLower) {
    rt::Engine engine;
    auto loader = std::make_shared<rt::SceneLoader>();
    engine.SetSceneSource(loader);
    int climbs = 0;
    for (int i = 0;; ++i) {
        std::optional<std::string> name = loader->NameOfIndex(i);
        if (!name) break;
        ASSERT_TRUE(engine.LoadSceneNow(*name)) << *name;
        rt::GameObject* avatar = rt::GameObject::Find("PlayRig/Avatar");
        std::vector<TriggerSetLavaPlatform*> active;
        for (TriggerSetLavaPlatform* v : engine.FindObjectsOfType<TriggerSetLavaPlatform>())
            if (v->gameObject().activeInHierarchy()) active.push_back(v);
        ASSERT_LE(active.size(), 1u) << *name << ": lava heats in one band";
        if (active.empty() || !avatar) continue;
        ++climbs;
        EXPECT_EQ(active[0]->gameObject().name, "LavaHeat") << *name << ": the rig's";
        const float above = active[0]->transform().position().y - avatar->transform().position().y;
        const int level = name->rfind("Level_", 0) == 0 ? std::stoi(name->substr(6)) : 0;
        if (level >= 9 && level <= 15)
            EXPECT_TRUE(above >= 6.f && above <= 8.f) << *name << ": the hot world's band, " << above << " above";
        else
            EXPECT_FLOAT_EQ(above, 9.5f) << *name;
    }
    EXPECT_GE(climbs, 12);
}

}  // namespace
