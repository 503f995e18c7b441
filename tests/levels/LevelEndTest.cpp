// The roofs: the gold rain and the win screen 14 + 4 seconds of game time after the arrival (a
// pause stops the count), what other colliders and a second arrival do, and the pre-boss roof
// that banks the run before it fades into the boss scene.
#include "climb/CameraScript.h"
#include "climb/TowerControllerPC.h"
#include "core/Fade.h"
#include "core/NewAudioManager.h"
#include "economy/Bank.h"
#include "levels/LevelEndTriggerPreBoss.h"
#include "runtime/physics/BoxCollider.h"
#include "support/PlayRig.h"

namespace {

using playtest::PlayTest;

// Plays the arrival on a roof from a small hand-built level and follows what it sets off, frame by
// frame. BuildLevel makes the roof's trigger volume, the camera, a rock and the hidden objects the
// win needs; a test then adds either the normal end trigger through AddRoof or the pre-boss one.
// Moving the avatar into the volume and stepping the engine starts the sequence.
// LevelEndTrigger::LevelComplete is static and shared by all roofs, so the tests watch when it is
// set and cleared.
class LevelEndTest : public PlayTest {
protected:
    // The play scene around a roof 50 units up, its trigger a slab over the whole tower top.
    void BuildLevel() {
        BuildRig();
        controller = tower->gameObject().AddComponent<TowerControllerPC>();
        tower->towerController = controller;
        camera = rt::GameObject::Create("Main Camera")->AddComponent<CameraScript>();
        mediator->MainCamera = &camera->gameObject();
        // Each pair joins an object's name to the mediator slot that will hold it. All three start
        // inactive, so seeing one active later means the arrival switched it on.
        for (auto [name, slot] :
             {std::pair{"GoldSpawner", &mediator->GoldSpawner}, std::pair{"GoldParticle", &mediator->GoldParticle},
              std::pair{"LevelWon", &mediator->WinScreen}}) {
            auto* go = rt::GameObject::Create(name);
            go->SetActive(false);
            *slot = go;
        }
        roof = rt::GameObject::Create("Roof");
        roof->transform().SetPosition({0.f, 50.f, 0.f});
        auto* box = roof->AddComponent<rt::BoxCollider>();
        box->isTrigger = true;
        // One unit thick around y = 50, so it spans 49.5 to 50.5. It reaches 15 units each way,
        // enough to hold the avatar, which stands at z = -12.
        box->size = {30.f, 1.f, 30.f};
        rock = rt::GameObject::Create("Rock");
        auto* rb = rock->AddComponent<rt::Rigidbody>();
        // Kinematic, so the rock stays where a test puts it and does not fall.
        rb->isKinematic = true;
        rock->AddComponent<rt::BoxCollider>();
    }
    // Needs BuildLevel to have made the roof. The trigger's fields are filled in before the next
    // Step, so before its first frame.
    LevelEndTrigger* AddRoof() {
        auto* chest = rt::GameObject::Create("Chest");
        auto* anim = chest->AddComponent<rt::Animation>();
        // The chest must not open on its own, or a playing clip would say nothing about the
        // trigger.
        anim->playAutomatically = false;
        anim->AddClip(rt::AnimationClip::Builder("open")
                          .Curve("Lid", rt::AnimProperty::RotationX, {{0.f, 0.f}, {1.f, -100.f}})
                          .Build());
        // The clip's curve addresses its target by the path "Lid", so this child has to carry
        // exactly that name.
        rt::GameObject::Create("Lid", &chest->transform());
        auto* t = roof->AddComponent<LevelEndTrigger>();
        t->chest = chest;
        t->AtTopSound = "AtTop";
        t->ChestSound = "ChestOpen";
        return t;
    }
    static void MoveTo(rt::GameObject* go, glm::vec3 p) { go->transform().SetPosition(p); }
    // Steps until the roof reports the arrival; the frame it happened in.
    std::int64_t UntilComplete() {
        // Gives the physics up to ten frames to report the entry. A miss fails the check below but
        // still returns a frame number.
        for (int i = 0; i < 10 && !LevelEndTrigger::LevelComplete; ++i) engine.Step();
        EXPECT_TRUE(LevelEndTrigger::LevelComplete);
        return rt::Time::frameCount();
    }

    TowerControllerPC* controller = nullptr;
    CameraScript* camera = nullptr;
    rt::GameObject* roof = nullptr;
    rt::GameObject* rock = nullptr;
};

TEST_F(LevelEndTest, GoldRainsFourteenSecondsAndTheWinScreenComesFourLater) {
    const struct {
        const char* when;
        int pauseAt;  // frames after the arrival; -1: no pause
        int pauseFrames;
    } cases[] = {{"unpaused", -1, 0}, {"paused in the rain", 180, 300}, {"paused after the rain", 900, 300}};
    // At 60 frames a second the rain ends 840 frames after the arrival and the win screen comes at
    // 1080. Frame 180 therefore lies in the rain and frame 900 in the four seconds after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        // Clears the previous case's level; the Step lets the destruction take effect before
        // objects of the same names are built again.
        for (const auto& o : engine.objects()) rt::Destroy(o.get());
        engine.Step();
        BuildLevel();
        AddRoof();
        auto* pause = rt::GameObject::Create("PauseButton")->AddComponent<PauseButton>();
        engine.StepFrames(3);
        MoveTo(avatar, {0.f, 50.f, -12.f});
        const std::int64_t arrival = UntilComplete();
        EXPECT_TRUE(mediator->GoldSpawner->activeSelf());
        EXPECT_TRUE(mediator->GoldParticle->activeSelf());

        std::int64_t rainEnd = -1, win = -1;
        // The limit ends the loop if the win screen never comes. The longest case needs about 1080
        // + 300 = 1380 frames.
        while (win < 0 && rt::Time::frameCount() - arrival < 2000) {
            // Frames are counted through the pause as well, so paused frames add to both results.
            // With pauseAt at -1 neither call below is ever made, as n starts at 0.
            const std::int64_t n = rt::Time::frameCount() - arrival;
            if (n == c.pauseAt) pause->SetPaused(true);
            if (n == c.pauseAt + c.pauseFrames) pause->SetPaused(false);
            engine.Step();
            // The slot turns empty once the spawner is destroyed, which marks the end of the rain.
            if (rainEnd < 0 && !mediator->GoldSpawner) rainEnd = rt::Time::frameCount() - arrival;
            if (mediator->WinScreen->activeSelf()) win = rt::Time::frameCount() - arrival;
        }
        // Only a pause that begins before frame 840 delays the rain's end. Paused at 180 it ends
        // at 840 + 300 = 1140; paused at 900 it still ends at 840. The win screen is late by 300
        // in both.
        const int rainPause = c.pauseAt >= 0 && c.pauseAt < 840 ? c.pauseFrames : 0;
        EXPECT_NEAR(rainEnd, 840 + rainPause, 1) << "14 s of game time";
        EXPECT_FALSE(mediator->GoldParticle) << "the glitter goes with the rain";
        EXPECT_NEAR(win, 1080 + c.pauseFrames, 1) << "14 + 4 s of game time";
        EXPECT_FALSE(controller->enabled()) << "the tower stops turning";
        EXPECT_FALSE(avatar->activeSelf());
        rt::Destroy(&pause->gameObject());
        engine.Step();
    }
}

TEST_F(LevelEndTest, OnlyTheAvatarsFirstArrivalCounts) {
    BuildLevel();
    LevelEndTrigger* trigger = AddRoof();
    ListenForSounds();
    // Set by hand as if left over from an earlier level, since a static flag outlives the objects
    // that set it.
    LevelEndTrigger::LevelComplete = true;
    engine.Step();
    EXPECT_FALSE(LevelEndTrigger::LevelComplete) << "reset before the roof's first frame";

    rt::LogCapture log;
    // The middle of the slab, so the rock is certain to overlap it.
    MoveTo(rock, {0.f, 50.f, 0.f});
    engine.StepFrames(3);
    EXPECT_FALSE(LevelEndTrigger::LevelComplete) << "an obstacle in the roof does nothing";
    EXPECT_TRUE(roof->GetComponent<rt::Collider>()->enabled());

    MoveTo(avatar, {0.f, 50.f, -12.f});
    UntilComplete();
    EXPECT_FALSE(roof->GetComponent<rt::Collider>()->enabled());
    EXPECT_TRUE(camera->lockVerticalMotion) << "the camera holds its height";
    EXPECT_TRUE(trigger->chest->GetComponent<rt::Animation>()->IsPlaying("open"));
    EXPECT_EQ(SoundsPlayed(log, "AtTop"), 1);
    EXPECT_EQ(SoundsPlayed(log, "ChestOpen"), 1);

    // Out and in again, and an entry the physics would not even report any more.
    MoveTo(avatar, {0.f, 40.f, -12.f});
    // At y = 40 the avatar is wholly out of the slab, so coming back would be a new entry.
    engine.StepFrames(3);
    MoveTo(avatar, {0.f, 50.f, -12.f});
    engine.StepFrames(3);
    // The collider is disabled by now, so only a direct call can reach the handler; it shows that
    // the trigger itself also refuses a second arrival.
    trigger->OnTriggerEnter(*avatar->GetComponent<rt::Collider>());
    EXPECT_EQ(SoundsPlayed(log, "AtTop"), 1);
    EXPECT_EQ(engine.sequences().RunningCount(), 1) << "one gold rain";

    rt::Destroy(roof);
    engine.Step();
    EXPECT_FALSE(LevelEndTrigger::LevelComplete) << "leaving the roof's scene clears it";
}

// The arrival and the chest opening sound together: the chest's sound comes from the chest, so it
// does not cut the arrival's on the roof's one source.
TEST_F(LevelEndTest, TheArrivalAndTheOpeningChestAreBothHeard) {
    BuildLevel();
    LevelEndTrigger* trigger = AddRoof();
    // 8000 samples at a rate of 8000 make one second of sound, far longer than the few frames
    // before the checks, so neither clip can have run out.
    const auto clip = [](const char* name) { return rt::AudioClip::Create(name, 8000, std::vector<float>(8000, 0.1f)); };
    AddConfigured<NewAudioManager>(rt::GameObject::Create("Sounds"), [&](NewAudioManager& m) {
        for (const char* n : {"AtTop", "ChestOpen"}) {
            AudioFile f;
            f.audioClip = clip(n);
            m.sfx.push_back(f);
        }
    });
    engine.StepFrames(3);
    MoveTo(avatar, {0.f, 50.f, -12.f});
    UntilComplete();
    const auto* atTop = roof->GetComponent<rt::AudioSource>();
    const auto* opening = trigger->chest->GetComponent<rt::AudioSource>();
    // Both sources are dereferenced below, so the test stops here if either is missing.
    ASSERT_TRUE(atTop && opening);
    EXPECT_EQ(atTop->clip->name, "AtTop");
    EXPECT_EQ(opening->clip->name, "ChestOpen");
    EXPECT_TRUE(atTop->isPlaying() && opening->isPlaying());
}

TEST_F(LevelEndTest, ThePreBossRoofBanksTheRunBeforeItFadesIntoTheBossScene) {
    playtest::EmptyScenes& scenes = SetScenes();
    ASSERT_TRUE(engine.LoadSceneNow("Level_3"));
    BuildLevel();
    AddHud();
    ListenForSounds();
    // Without a fade-in of its own the fade starts out idle, and the alpha checked later belongs
    // to the roof's fade alone.
    Fade* fade = AddConfigured<Fade>(rt::GameObject::Create("Fade"), [](Fade& f) { f.DoFadeIn = false; });
    auto* preBoss = roof->AddComponent<LevelEndTriggerPreBoss>();
    preBoss->BossLevel = "Dragon_1";
    preBoss->DragonSound = "DragonRoar";
    engine.Step();
    // The amounts go in after the first frame, when the components' set-up is over. Banking 30
    // coins should then turn 10 into 40 in the wallet and 5 into 35 in the collected total.
    CoinTracker::NumCoins = 30.f;
    Bank::Instance().SetWalletMoney(10.f);
    Bank::Instance().SetInGameCollectedMoney(5.f);

    rt::LogCapture log;
    MoveTo(rock, {0.f, 50.f, 0.f});
    engine.StepFrames(3);
    EXPECT_EQ(log.Count("Trigger Activated"), 1) << "every collider is logged";
    EXPECT_EQ(log.Count("Player Checked"), 0);
    EXPECT_EQ(Bank::Instance().GetWalletMoney(), 10.f);

    MoveTo(avatar, {0.f, 50.f, -12.f});
    // Waits for the log line and not for LevelComplete, which this roof leaves unset.
    for (int i = 0; i < 5 && log.Count("Player Checked") == 0; ++i) engine.Step();
    ASSERT_EQ(log.Count("Player Checked"), 1);
    EXPECT_EQ(Bank::Instance().GetWalletMoney(), 40.f) << "banked at once";
    EXPECT_EQ(Bank::Instance().GetInGameCollectedMoney(), 35.f);
    EXPECT_LT(fade->background->rgba[3], 16) << "while the fade has only begun";
    EXPECT_EQ(engine.activeSceneName(), "Level_3");
    EXPECT_EQ(SoundsPlayed(log, "DragonRoar"), 1);
    EXPECT_TRUE(camera->lockVerticalMotion);
    EXPECT_FALSE(LevelEndTrigger::LevelComplete) << "no win here";

    int frames = 0;
    while (engine.activeSceneName() != "Dragon_1" && frames < 200) {
        // Checked on each frame of the fade, so a second banking would show at the frame it
        // happens.
        EXPECT_EQ(Bank::Instance().GetWalletMoney(), 40.f);
        engine.Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 2);
    EXPECT_EQ(scenes.loads.back(), "Dragon_1");
    EXPECT_EQ(Bank::Instance().GetWalletMoney(), 40.f) << "banked once";
}

}  // namespace
