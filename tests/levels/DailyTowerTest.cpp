// The daily tower: a date's seed is the same on every device and differs from the next day's; the
// scene builds the same tower for the same day whatever the game's own random numbers did before;
// its best is the day's own, and the ghost races only on the day it was set.
#include "levels/DailyTower.h"

#include "core/GameSettings.h"
#include "levels/GhostRunner.h"
#include "levels/RunRecorder.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/random/Random.h"
#include "runtime/scene/Engine.h"

#include <gtest/gtest.h>

namespace {

// Checks the daily tower first through its date functions and then through whole scenes. The scene
// tests install an in-memory preference store, load a scene into a fresh engine and step it once,
// after which the platforms, the current run and the ghost can be read. Preferences and random
// numbers are reached through static calls, so each test sets them itself before loading and takes
// its store out again at the end.
TEST(DailyTowerTest, ADatesSeedIsFixedAndTheNextDaysIsAnother) {
    // Every device, every build: these numbers are the towers players share.
    EXPECT_EQ(DailyTower::SeedFor(2025, 3, 7), DailyTower::SeedFor("2025-03-07").value());
    // The line above would still pass if both overloads changed together; this literal pins the
    // number itself, so a new seeding formula fails here.
    EXPECT_EQ(DailyTower::SeedFor(2025, 3, 7), 0x1646d0aad552309bull);
    EXPECT_NE(DailyTower::SeedFor(2025, 3, 7), DailyTower::SeedFor(2025, 3, 8));
    // Swapping month and day keeps the same digits, which a seed that merely added them (3 + 7 = 7
    // + 3) would not tell apart.
    EXPECT_NE(DailyTower::SeedFor(2025, 3, 7), DailyTower::SeedFor(2025, 7, 3));
    EXPECT_NE(DailyTower::SeedFor(2024, 12, 31), DailyTower::SeedFor(2025, 1, 1));
    for (const char* bad : {"2025-02-30", "2025-13-01", "2025-3-7", "20250307", "", "2025-03-07x", "abcd-ef-gh"})
        EXPECT_FALSE(DailyTower::SeedFor(bad)) << bad;
    // Today() has to return the zero-padded form that the strict parser above accepts.
    const std::string today = DailyTower::Today();
    EXPECT_TRUE(DailyTower::SeedFor(today)) << today;
}

// The first platforms the scene places, by height and bearing.
std::vector<glm::vec3> FirstPlatforms() {
    std::vector<glm::vec3> out;
    for (rt::GameObject* p : rt::GameObject::FindGameObjectsWithTag("Platform")) out.push_back(p->transform().position());
    // Sorting by height makes the lists comparable whatever order the tag search returns.
    std::sort(out.begin(), out.end(), [](glm::vec3 a, glm::vec3 b) { return a.y < b.y; });
    return out;
}

TEST(DailyTowerTest, TheDayBuildsOneTowerWhateverCameBefore) {
    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    // The store stays owned by the local pointer, so it is uninstalled below before that pointer
    // goes out of scope.
    rt::Prefs::Install(store.get());
    std::vector<std::vector<glm::vec3>> towers;
    for (std::uint64_t before : {1u, 99u}) {
        rt::Engine engine;
        rt::Random::Seed(before);
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
        ASSERT_TRUE(engine.LoadSceneNow("Endless_Daily"));
        engine.Step();
        ASSERT_NE(RunRecorder::Current(), nullptr);
        EXPECT_EQ(RunRecorder::Current()->date(), DailyTower::Today());
        EXPECT_EQ(RunRecorder::Current()->seed(), DailyTower::SeedFor(DailyTower::Today()));
        towers.push_back(FirstPlatforms());
    }
    // Two empty lists would compare equal, so the towers must hold platforms first.
    ASSERT_GT(towers[0].size(), 5u);
    EXPECT_EQ(towers[0], towers[1]);
    {
        rt::Engine engine;
        // The same seed as the first daily pass, so the difference comes from the scene.
        rt::Random::Seed(1);
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
        ASSERT_TRUE(engine.LoadSceneNow("Endless"));
        engine.Step();
        EXPECT_NE(FirstPlatforms(), towers[0]) << "the endless climb is not the day's tower";
    }
    rt::Prefs::Install(nullptr);
}

TEST(DailyTowerTest, TheGhostRacesOnlyTheDayItWasSet) {
    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    rt::Prefs::Install(store.get());
    const auto ghostOf = [](const std::string& date) {
        return "1 " + date + " 0.5 30 2 4 8 16 30";  // climbed 30 in 2 s
    };
    for (const bool today : {true, false}) {
        SCOPED_TRACE(today ? "set today" : "set yesterday");
        rt::Prefs::SetString(RunRecorder::BestGhostKey("Endless_Daily"), ghostOf(today ? DailyTower::Today() : "2000-01-01"));
        rt::Engine engine;
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
        ASSERT_TRUE(engine.LoadSceneNow("Endless_Daily"));
        engine.Step();
        GhostRunner* ghost = engine.FindObjectOfType<GhostRunner>();
        ASSERT_NE(ghost, nullptr);
        EXPECT_EQ(ghost->racing(), today);
        if (!today) continue;
        // Samples are 0.5 s apart: 4 at 0.5 s and 8 at 1 s, so 0.75 s lies halfway, at 6.
        EXPECT_FLOAT_EQ(*ghost->HeightAt(0.75f), 6.f) << "between the samples";
        EXPECT_FALSE(ghost->HeightAt(2.6f)) << "past where the best run ended";
        engine.StepSeconds(1.f);
        rt::GameObject* figure = ghost->figure.get();
        ASSERT_TRUE(figure && figure->activeInHierarchy());
        EXPECT_NEAR(figure->transform().position().y, *ghost->HeightAt(RunRecorder::Current()->elapsed()), 1e-4f);
        GameSettings::Set("ghost", 0);
        engine.Step();
        EXPECT_FALSE(figure->activeInHierarchy()) << "the player turned it off";
    }
    rt::Prefs::Install(nullptr);
}

}  // namespace
