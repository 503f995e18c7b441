// Every scene the game ships loads from its data and runs.
#include "runtime/data/SceneLoader.h"
#include "runtime/log/Log.h"
#include "runtime/scene/Engine.h"

#include <gtest/gtest.h>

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
