// The player's statistics in real play: an endless run counted (the run, its jumps, coins and time,
// its height as the mode's best), kept across a restart of the game and shown on the statistics
// screen; a run that ends in a fall says so on the end screen and in the count of how runs ended.
#include "climb/Autopilot.h"
#include "climb/PlayerEntity.h"
#include "climb/PlayerHeightReader.h"
#include "core/GameStatistics.h"
#include "core/Mediator.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/random/Random.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Text.h"
#include "social/StatisticsPanel.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Plays the Endless scene for real and checks what it leaves behind in the statistics, on the
// Statistics screen and on the end screen. OpenStore puts a file-backed preference store behind
// GameStatistics, so a test can close that store, open another on the same path and see what
// survived. The fixture empties its directory before each test and removes it afterwards. A fixed
// random seed and stepped frames drive the run, so its length is known in seconds.
class StatisticsTest : public ::testing::Test {
protected:
    StatisticsTest() {
        // The process id in the name keeps test processes running side by side out of each other's
        // files; the removal below clears what an earlier process with the same id may have left.
        dir = std::filesystem::temp_directory_path() / ("quendral-stats-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~StatisticsTest() override {
        // A test's store is a local that is already destroyed when the fixture goes, so the raw
        // pointer given to Install is taken back here.
        rt::Prefs::Install(nullptr);
        std::filesystem::remove_all(dir);
    }
    // The caller owns the store while Prefs gets only its raw pointer, so the result must be kept
    // for as long as preferences are read or written.
    std::unique_ptr<rt::PrefStore> OpenStore() {
        auto s = std::make_unique<rt::PrefStore>(dir / "prefs.db");
        rt::Prefs::Install(s.get());
        return s;
    }
    // A missing object or Text component gives "(no label)", so a renamed line fails as a readable
    // mismatch instead of a null dereference.
    static std::string Shown(const std::string& line) {
        rt::GameObject* o = rt::GameObject::Find("UI/Panel/Lines/" + line + "/Value");
        auto* t = o ? o->GetComponent<rt::Text>() : nullptr;
        return t ? t->text : "(no label)";
    }
    std::filesystem::path dir;
};

TEST_F(StatisticsTest, ARunIsCountedKeptAcrossARestartAndShown) {
    float jumps = 0.f, coins = 0.f, best = 0.f, time = 0.f;
    {
        // Declared before the engine and therefore destroyed after it, so the store is still there
        // while the engine shuts down.
        auto store = OpenStore();
        rt::Engine engine;
        rt::Random::Seed(7);
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
        // Created before the scene and kept across loads, so that it is there to play once Endless
        // is loaded.
        rt::DontDestroyOnLoad(&rt::GameObject::Create("Autopilot")->AddComponent<Autopilot>()->gameObject());
        ASSERT_TRUE(engine.LoadSceneNow("Endless"));
        // The best height is counted from where the player starts, so the starting height is taken
        // off below.
        const float start = PlayerHeightReader::PlayerMaxHeight();
        engine.StepFrames(1200);
        const float climbed = PlayerHeightReader::PlayerMaxHeight() - start;
        ASSERT_TRUE(engine.LoadSceneNow("Splash"));  // leaving ends the run
        jumps = GameStatistics::Get(GameStatistics::kJumps);
        coins = GameStatistics::Get(GameStatistics::kCoinsEarned);
        time = GameStatistics::Get(GameStatistics::kTimePlayed);
        best = GameStatistics::BestHeight("Endless");
        EXPECT_FLOAT_EQ(best, climbed);
        EXPECT_GT(jumps, 10.f) << "about one a second";
        // Frames last 1/60 s, so 1200 of them make 20 s.
        EXPECT_NEAR(time, 20.f, 0.1f) << "1200 frames of climbing";
        EXPECT_EQ(GameStatistics::Get(GameStatistics::kRuns), 1.f);
    }  // the game ends; nothing is held in memory but the file
    auto store = OpenStore();
    // These compare exactly, without a tolerance: the floats must come back from the file
    // unchanged.
    EXPECT_EQ(GameStatistics::Get(GameStatistics::kJumps), jumps);
    EXPECT_EQ(GameStatistics::Get(GameStatistics::kCoinsEarned), coins);
    EXPECT_EQ(GameStatistics::Get(GameStatistics::kTimePlayed), time);
    EXPECT_EQ(GameStatistics::BestHeight("Endless"), best);
    EXPECT_TRUE(store->HasKey("stats.jumps"));

    rt::Engine engine;
    engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
    ASSERT_TRUE(engine.LoadSceneNow("Statistics"));
    engine.Step();
    EXPECT_EQ(Shown("Left/BestEndless"), StatisticsPanel::Figure("best:Endless"));
    EXPECT_NE(Shown("Left/BestEndless").find(" ft"), std::string::npos) << Shown("Left/BestEndless");
    EXPECT_EQ(Shown("Left/Runs"), "1");
    // The cast drops the fraction, since to_string on a float would add six decimals.
    EXPECT_EQ(Shown("Right/Jumps"), std::to_string(static_cast<int>(jumps)));
    EXPECT_EQ(Shown("Right/Time"), "0:00:20");
    EXPECT_EQ(Shown("Left/DailyToday"), "-") << "no daily tower climbed";
}

TEST_F(StatisticsTest, AFallIsToldOnTheEndScreenAndCounted) {
    auto store = OpenStore();
    rt::Engine engine;
    rt::Random::Seed(7);
    engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
    ASSERT_TRUE(engine.LoadSceneNow("Endless"));
    engine.StepFrames(30);
    // The avatar drops well below the view, as it does when it misses a platform.
    const Mediator* m = Mediator::Instance();
    rt::Transform& avatar = m->Player->transform();
    // Only the position is changed; noticing the fall and ending the run is left to the game in
    // the frames that follow.
    avatar.SetPosition(avatar.position() - glm::vec3(0.f, 40.f, 0.f));
    int frames = 0;
    // The limit of 120 frames, two seconds, turns an unnoticed fall into a failed assertion
    // instead of an endless loop.
    while (!m->Player->m_IsDead && frames < 120) {
        engine.Step();
        ++frames;
    }
    ASSERT_TRUE(m->Player->m_IsDead) << "no stored life: the fall ends the run";
    engine.Step();
    rt::GameObject* recap = rt::GameObject::Find("EndlessEnd/Panel/Recap");
    ASSERT_NE(recap, nullptr);
    const std::string line = recap->GetComponent<rt::Text>()->text;
    // With a start position of 0, rfind can match only at the beginning, so this asks whether the
    // line starts with these words.
    EXPECT_EQ(line.rfind("You missed a platform at ", 0), 0u) << line;
    EXPECT_NE(line.find(" ft"), std::string::npos);
    EXPECT_EQ(GameStatistics::Get(GameStatistics::kDeathsFall), 1.f);
    EXPECT_EQ(GameStatistics::Get(GameStatistics::kDeathsRock), 0.f);
    EXPECT_TRUE(store->HasKey("stats.deaths_fall")) << "written when the run ended";
}

}  // namespace
