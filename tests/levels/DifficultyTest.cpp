// The endless climb's difficulty sections: one passed height per frame, what each section hands
// the spawners, segments kept when a section has none, the dragon's fly-by with its shake and
// roar; and the endless end screen's best height.
#include "climb/FallingObjectManager.h"
#include "climb/PlatformSpawner.h"
#include "climb/TowerSpawner.h"
#include "levels/DifficultyManager.h"
#include "levels/EndlessBestHeight.h"
#include "runtime/tween/Shake.h"
#include "support/PlayRig.h"

namespace {

using playtest::PlayTest;

// Drives a DifficultyManager by moving the climb's height and reads the outcome from the spawners'
// own fields. Build wires one manager to a platform, an obstacle, a coin and a tower spawner and
// gives it three sections; the tests then climb and compare those fields with the section expected
// to be in force. The end-screen test uses only the rig from the base class, with a HUD height and
// a stored best.
class DifficultyTest : public PlayTest {
protected:
    // The spawners and three sections at 50, 120 and 999; section 1 has a dragon, 2 no segments.
    void Build() {
        BuildRig(0, {0.f, 0.f, -12.f});
        ListenForSounds();
        auto* spawners = rt::GameObject::Create("Spawners");
        // The spawners are never activated here: they only hold the values the manager writes, and
        // nothing spawns during the checks.
        spawners->SetActive(false);
        plat = spawners->AddComponent<PlatformSpawner>();
        obstacles = spawners->AddComponent<FallingObjectManager>();
        coins = spawners->AddComponent<FallingObjectManager>();
        towerSpawner = spawners->AddComponent<TowerSpawner>();
        // Starting delays that differ from each section's rates for the same spawner, so an
        // untouched spawner can be told from one that was given a section.
        obstacles->SpawnTime.delayTime = 4.f;
        coins->SpawnTime.delayTime = 1.5f;
        for (const char* name : {"P0", "P1", "P2", "Seg0", "Seg1"}) templates[name] = rt::GameObject::CreatePrototype(name);
        camera = rt::GameObject::Create("Camera");
        flyer = rt::GameObject::Create("Dragon")->AddComponent<rt::Animation>();
        // With automatic play off, a playing clip can only mean that the manager started it.
        flyer->playAutomatically = false;
        flyer->AddClip(rt::AnimationClip::Builder("FlyBy").Curve("", rt::AnimProperty::PositionX, {{0.f, -50.f}, {2.f, 50.f}}).Build());
        flyer->clip = "FlyBy";

        auto* go = rt::GameObject::Create("Difficulty");
        // Kept inactive until all fields and sections are filled in, so the manager does not start
        // with half of them.
        go->SetActive(false);
        manager = go->AddComponent<DifficultyManager>();
        manager->theCamera = camera;
        manager->dragonSound = "DragonRoar";
        manager->platSpawner = plat;
        manager->obstacleSpawner = obstacles;
        manager->coinSpawner = coins;
        manager->towerSpawner = towerSpawner;
        // A section's height is where it ends: passing 50 leaves section 0 for section 1, and
        // passing 120 leaves section 1 for section 2.
        manager->sections = {Section(50.f, "P0", 1.f, 3.f, 8.f, 2.f, "Seg0", false),
                             Section(120.f, "P1", 1.5f, 2.5f, 3.f, 1.f, "Seg1", true),
                             Section(999.f, "P2", 1.2f, 2.f, 2.f, 0.5f, nullptr, false)};
        go->SetActive(true);
        engine.Step();
    }
    DifficultyManager::DifficultySection Section(float height, const char* platform, float min, float max, float obstacle,
                                                 float coin, const char* segment, bool dragon) {
        DifficultyManager::DifficultySection s;
        s.HeightToEnforce = height;
        // An unknown name would not fail here: the map's operator[] adds an empty entry and a null
        // pointer goes into the section.
        s.Platforms = {templates[platform].get()};
        s.PlatformMinDistance = min;
        s.PlatformMaxDistance = max;
        s.ObstacleSpawnRate = obstacle;
        s.CoinSpawnRate = coin;
        if (segment) s.TowerSegments = {templates[segment].get()};
        if (dragon) s.dragon = flyer;
        return s;
    }
    // Null for an empty list, so a missing platform shows up as a failed comparison and not as an
    // access out of range.
    const rt::GameObject* Platform() const { return plat->Platforms.empty() ? nullptr : plat->Platforms[0].get(); }
    const rt::GameObject* Segment() const { return towerSpawner->towerSegments.empty() ? nullptr : towerSpawner->towerSegments[0].get(); }

    // Owns the prototypes; the sections are filled with plain pointers taken from it.
    std::map<std::string, std::unique_ptr<rt::GameObject>> templates;
    PlatformSpawner* plat = nullptr;
    FallingObjectManager* obstacles = nullptr;
    FallingObjectManager* coins = nullptr;
    TowerSpawner* towerSpawner = nullptr;
    rt::GameObject* camera = nullptr;
    rt::Animation* flyer = nullptr;
    DifficultyManager* manager = nullptr;
};

TEST_F(DifficultyTest, EachPassedHeightAppliesTheNextSectionOneFrameAtATime) {
    Build();
    // Opened before the climb, because sounds are counted from the log lines captured here.
    rt::LogCapture log;
    ClimbTo(50.f);
    engine.Step();
    EXPECT_EQ(manager->currSection, 0u) << "section 0 is the scene's own: not applied, and 50 is not above 50";
    EXPECT_EQ(obstacles->SpawnTime.delayTime, 4.f);

    // From below the first height to above the second in one frame: section 1 now, 2 in the next.
    ClimbTo(130.f);
    // No Step is needed before this check, as ClimbTo lets the frame run itself. 130 is above both
    // 50 and 120, yet only one section is taken.
    EXPECT_EQ(manager->currSection, 1u);
    EXPECT_EQ(Platform(), templates["P1"].get());
    EXPECT_EQ(plat->MinSpawnDistance, 1.5f);
    EXPECT_EQ(plat->MaxSpawnDistance, 2.5f);
    EXPECT_EQ(obstacles->SpawnTime.delayTime, 3.f);
    EXPECT_EQ(coins->SpawnTime.delayTime, 1.f);
    EXPECT_EQ(Segment(), templates["Seg1"].get());
    EXPECT_TRUE(flyer->IsPlaying("FlyBy")) << "the section's dragon flies by";
    EXPECT_TRUE(rt::Shake::IsShaking(*camera));
    EXPECT_EQ(SoundsPlayed(log, "DragonRoar"), 1);
    engine.Step();
    EXPECT_EQ(manager->currSection, 2u);
    EXPECT_EQ(Platform(), templates["P2"].get());
    EXPECT_EQ(obstacles->SpawnTime.delayTime, 2.f);
    EXPECT_EQ(Segment(), templates["Seg1"].get()) << "a section without segments keeps the last ones";
    EXPECT_EQ(SoundsPlayed(log, "DragonRoar"), 1) << "a section without a dragon changes the spawners silently";

    // The last section's height is never used.
    ClimbTo(5000.f);
    // Extra frames give the manager the chance to run past the end of its list.
    engine.StepFrames(3);
    EXPECT_EQ(manager->currSection, 2u);
    engine.StepSeconds(1.2f);
    EXPECT_FALSE(rt::Shake::IsShaking(*camera)) << "the shake lasts a second";
}

TEST_F(DifficultyTest, NoSectionsOrAnIndexPastTheListChangeNothing) {
    Build();
    manager->sections.clear();
    ClimbTo(500.f);
    engine.Step();
    EXPECT_EQ(manager->currSection, 0u);
    EXPECT_EQ(obstacles->SpawnTime.delayTime, 4.f);
    rt::LogCapture log;
    // Called directly, past the height check: the index after 0 is 1, which an empty list does not
    // have, so it is logged and the spawners keep their values.
    manager->IncDifficulty();
    EXPECT_TRUE(log.Contains("no section 1"));
    EXPECT_EQ(obstacles->SpawnTime.delayTime, 4.f);
}

TEST_F(DifficultyTest, TheEndScreenKeepsTheBestHeightOfItsScene) {
    playtest::EmptyScenes& scenes = SetScenes();
    (void)scenes;
    // The scene's name ends up in the preference key, so it has to be loaded before the end screen
    // reads or writes its best.
    ASSERT_TRUE(engine.LoadSceneNow("Endless"));
    BuildRig();
    AddHud();
    const struct {
        float climbed;
        float best;
    } runs[] = {{120.f, 120.f}, {80.f, 120.f}, {300.5f, 300.5f}};
    // 120 sets the first best, 80 leaves it at 120, and 300.5 raises it. Each run gets a new label
    // and component, as a newly shown end screen would.
    for (const auto& run : runs) {
        hud->height = run.climbed;
        auto* label = Label("Best");
        label->gameObject().AddComponent<EndlessBestHeight>();
        engine.Step();
        EXPECT_EQ(label->text, std::string(NumberText().OneDecimal(run.best)) + " ft");
        EXPECT_EQ(rt::Prefs::GetFloat("BEST_HEIGHT_Endless"), run.best);
    }
    EXPECT_FALSE(rt::Prefs::HasKey("BEST_HEIGHT_Endless_Harder")) << "each endless scene keeps its own";
}

}  // namespace
