// Drops and coins: the spawner's timer across a pause, where drops go, obstacles, coins that rest
// on platforms and blink away, the end-screen coin counter and removal far below the climb.
#include <glm/geometric.hpp>

#include "climb/Coin.h"
#include "climb/DefineSphere.h"
#include "climb/DieAfterTime.h"
#include "climb/DieAtADistance.h"
#include "climb/FallingObject.h"
#include "climb/FallingObjectManager.h"
#include "core/FlashObject.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/SphereCollider.h"
#include "runtime/render/MeshRenderer.h"
#include "support/PlayRig.h"

namespace {

using playtest::PlayTest;

// Checks the life of dropped objects on a rig that is rebuilt before each test: a spawner made by
// MakeSpawner adds drops to its all_Objects list, and tests either step the engine and watch that
// list or call DoSpawn and the trigger handlers directly. CoinTest builds on this fixture with a
// platform and a coin template, so a coin can be followed from fall to landing to blinking or
// pick-up. Removal is observed through rt::Ref handles, which turn false once their object is
// gone. CoinTracker::NumCoins is shared static state, so tests that need a certain balance set it
// first.
class FallingObjectsTest : public PlayTest {
protected:
    void SetUp() override { BuildRig(); }

    // A spawner 20 units up dropping `tmpl` on the radius-12 circle around the tower's axis.
    FallingObjectManager* MakeSpawner(const rt::GameObject& tmpl, Timer timer, float angle = 360.f) {
        auto* circle = rt::GameObject::Create("Circle")->AddComponent<DefineSphere>();
        auto* go = rt::GameObject::Create("Spawner");
        go->transform().SetPosition({0.f, 20.f, 0.f});
        auto* s = go->AddComponent<FallingObjectManager>();
        s->SpawnTime = timer;
        // The list holds a reference to the template, not a copy, so the template has to outlive
        // the spawner's use of it. The cast is there because rt::Ref takes a mutable pointer while
        // callers pass a const reference.
        s->ToSpawn = {rt::Ref<rt::GameObject>(const_cast<rt::GameObject*>(&tmpl))};
        s->MyRadius = circle;
        s->Angle = angle;
        return s;
    }

    int Count(const std::string& name) const {
        int n = 0;
        // Objects already handed to Destroy can still be in the engine's list, so they are
        // skipped; each match adds 1 through the bool.
        for (const auto& o : engine.objects()) n += o->name == name && !o->pendingDestroy;
        return n;
    }

    // Built by a lambda that is called on the spot, so the prototype exists before SetUp runs. It
    // is a prototype owned by the fixture, and spawners only refer to it.
    std::unique_ptr<rt::GameObject> rock = [] {
        auto p = rt::GameObject::CreatePrototype("Rock");
        p->AddComponent<FallingObject>();
        return p;
    }();
};

// 0.49 s lies between 29 frames (0.483 s) and 30 frames (0.5 s) at 60 per second, so rounding in
// the summed frame times cannot move a drop to a neighbouring frame.
TEST_F(FallingObjectsTest, SpawnTimerKindsAcrossAPause) {
    // Drops every 0.49 s (30 frames). Paused after frame 40 for 100 frames: a game-time timer
    // resumes where it stood (next drop 21 frames after resuming, as at frame 61 without the
    // pause); a real-time timer skips the drops due meanwhile and keeps its own beat (11 frames,
    // as at 151), with no backlog.
    const struct {
        Timer::TimerType type;
        int firstDropAfterResume;
    } cases[] = {{Timer::TimerType::Scalable, 21}, {Timer::TimerType::Unscalable, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        for (auto* s : engine.FindObjectsOfType<FallingObjectManager>()) rt::Destroy(&s->gameObject());
        // Lets the destruction of the previous case's spawner take effect before startFrame is
        // read, so frame numbers count from the new spawner's creation.
        engine.Step();
        const int startFrame = static_cast<int>(rt::Time::frameCount());
        FallingObjectManager* spawner = MakeSpawner(*rock, Timer(c.type, 0.49f));
        auto* pause = rt::GameObject::Create("PauseButton")->AddComponent<PauseButton>();
        std::vector<int> drops;
        // Records the frame, relative to startFrame, at which the spawner's list grows. This
        // relies on no earlier drop leaving the list in the same frame. A failed ASSERT here
        // returns from the lambda only, and the test body carries on.
        const auto stepCounting = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                const size_t before = spawner->all_Objects().size();
                engine.Step();
                const size_t after = spawner->all_Objects().size();
                ASSERT_LE(after, before + 1) << "at most one drop per frame";
                if (after > before) drops.push_back(static_cast<int>(rt::Time::frameCount()) - startFrame);
            }
        };
        stepCounting(40);
        EXPECT_EQ(drops, (std::vector<int>{31}));
        pause->SetPaused(true);
        stepCounting(100);
        EXPECT_EQ(drops.size(), 1u) << "nothing drops while paused";
        pause->SetPaused(false);
        // Frames 141 to 200. The game-time timer drops at 161 and 191, the real-time one at 151
        // and 181; their next drops, at 221 and 211, fall outside the window, so both kinds end
        // with three in all.
        stepCounting(60);
        ASSERT_EQ(drops.size(), 3u) << "two drops in the second after the pause, on the timer's beat";
        // 140 is the 40 frames before the pause plus the 100 during it, which makes this the count
        // of frames since resuming.
        EXPECT_EQ(drops[1] - 140, c.firstDropAfterResume);
        EXPECT_EQ(drops[2] - drops[1], 30);
        rt::Destroy(&pause->gameObject());
    }
}

TEST_F(FallingObjectsTest, DropsFallFromTheSpawnerOnTheCircleFacingOutAndTurnWithTheTower) {
    // With a 100 s timer the spawner makes no drop of its own in the few frames stepped here, so
    // the list holds only what DoSpawn returns.
    FallingObjectManager* spawner = MakeSpawner(*rock, Timer(Timer::TimerType::Scalable, 100.f), 0.f);
    engine.Step();
    rt::GameObject* drop = spawner->DoSpawn(0.f);
    ASSERT_NE(drop, nullptr);
    const glm::vec3 p = drop->transform().position();
    EXPECT_NEAR(p.y, 20.f, 1e-4f) << "at the spawner's height";
    EXPECT_NEAR(p.x, 0.f, 1e-3f) << "angle 0: the avatar's bearing (it stands at -z)";
    EXPECT_NEAR(p.z, -12.f, 1e-3f);
    const glm::vec3 f = drop->transform().forward();
    EXPECT_NEAR(glm::dot(f, glm::vec3(0, 0, -1)), 1.f, 1e-4f) << "forward points outward";
    EXPECT_EQ(drop->transform().parent(), &tower->transform());
    ASSERT_EQ(spawner->all_Objects().size(), 1u);

    rt::GameObject* other = spawner->DoSpawn(0.f);
    spawner->DisableAllObjects();
    EXPECT_FALSE(drop->activeSelf());
    EXPECT_FALSE(other->activeSelf());
    rt::Destroy(drop);
    engine.Step();
    // The survivor was switched off by DisableAllObjects and is still listed: disabling keeps an
    // entry, destroying removes it.
    ASSERT_EQ(spawner->all_Objects().size(), 1u) << "a destroyed drop leaves the list";
    EXPECT_EQ(spawner->all_Objects().front().get(), other);

    // Sets the flag directly, with no PauseButton and no frame stepped, so it is DoSpawn itself
    // that must refuse, whatever the timer does.
    Pause::m_IsPaused = true;
    EXPECT_EQ(spawner->DoSpawn(0.f), nullptr) << "no drop while paused";
}

// Calls OnTriggerEnter by hand, so no physics step is involved. A hit costs 2 coins (10 to 8) on
// foot and nothing while IsGoingUp is set, yet sound and effect come in both cases.
TEST_F(FallingObjectsTest, ObstacleHitsCostCoinsButNotDuringAPotionFlight) {
    ListenForSounds();
    AddHud();
    auto spark = rt::GameObject::CreatePrototype("Spark");
    auto* obstacle = rt::GameObject::Create("Rock")->AddComponent<FallingObject>();
    obstacle->TouchParticle = spark.get();
    obstacle->TouchSound = "ObstacleHit";
    obstacle->transform().SetPosition({1.f, 2.f, 3.f});
    engine.Step();
    auto& playerCollider = *avatar->GetComponent<rt::Collider>();
    auto* rockCollider = rt::GameObject::Create("Other")->AddComponent<rt::SphereCollider>();

    const struct {
        bool flying;
        float coinsAfter;
    } cases[] = {{true, 10.f}, {false, 8.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flying);
        // A fresh capture per case starts the sound count at zero. Sparks stay in the scene
        // between cases, so they are compared with a count taken beforehand.
        rt::LogCapture log;
        CoinTracker::NumCoins = 10.f;
        player->IsGoingUp = c.flying;
        const int sparksBefore = Count("Spark");
        obstacle->OnTriggerEnter(*rockCollider);  // not the avatar: nothing at all
        EXPECT_EQ(SoundsPlayed(log, "ObstacleHit"), 0);
        obstacle->OnTriggerEnter(playerCollider);
        EXPECT_EQ(CoinTracker::NumCoins, c.coinsAfter);
        EXPECT_EQ(SoundsPlayed(log, "ObstacleHit"), 1) << "the sound plays either way";
        EXPECT_EQ(Count("Spark"), sparksBefore + 1) << "and the effect";
        // Clears the player's state so that the next case does not start with a doomed or reviving
        // avatar.
        player->IsDoomed = false;
        player->m_IsReviving = false;
    }
    EXPECT_NE(rt::GameObject::Find("Rock"), nullptr) << "the obstacle stays";
}

// A coin over a live platform, as the gold spawner drops it: a falling trigger with a dormant
// timed death and a flash, and a model child.
class CoinTest : public FallingObjectsTest {
protected:
    void SetUp() override {
        FallingObjectsTest::SetUp();
        AddHud();
        auto* platform = rt::GameObject::Create("Platform");
        platform->tag = "Platform";
        platform->transform().SetPosition({5.f, 0.f, 0.f});
        platform->AddComponent<rt::BoxCollider>()->isTrigger = true;
        platform->GetComponent<rt::BoxCollider>()->size = {3.f, 0.5f, 3.f};

        coinTemplate = rt::GameObject::CreatePrototype("Coin");
        coinTemplate->AddComponent<rt::Rigidbody>();
        coinTemplate->AddComponent<rt::SphereCollider>()->isTrigger = true;
        coinTemplate->GetComponent<rt::SphereCollider>()->radius = 0.3f;
        coinTemplate->AddComponent<Coin>()->coinGetParticle = sparkle.get();
        coinTemplate->AddComponent<FlashObject>();
        auto* death = coinTemplate->AddComponent<DieAfterTime>();
        death->DeathTimer = Timer(Timer::TimerType::Scalable, 3.f);
        death->FlashStartTimer = Timer(Timer::TimerType::Scalable, 1.f);
        death->flash = coinTemplate->GetComponent<FlashObject>();
        // Disabled so that neither timer runs while the coin is in the air. Landing enables it,
        // and UntilAtRest uses that as its sign that the coin has touched down.
        death->SetEnabled(false);
        coinTemplate->AddPrototypeChild("Model")->AddComponent<rt::MeshRenderer>();
    }

    rt::GameObject* DropCoin() {
        rt::GameObject* coin = rt::Instantiate(*coinTemplate, glm::vec3(5.f, 2.f, 0.f), glm::quat(1, 0, 0, 0));
        // Hung under the tower, as the spawner's own drops are.
        coin->transform().SetParent(&tower->transform(), true);
        return coin;
    }
    // Steps until the coin has come to rest on the platform (at most 2 s).
    void UntilAtRest(rt::GameObject* coin) {
        for (int i = 0; i < 120 && !coin->GetComponent<DieAfterTime>()->enabled(); ++i) engine.Step();
        // A failed ASSERT leaves this helper only; the calling test continues with a coin that has
        // not landed.
        ASSERT_TRUE(coin->GetComponent<DieAfterTime>()->enabled()) << "the coin reached the platform";
    }

    // Declared before coinTemplate, and so destroyed after it, because the template's Coin holds a
    // raw pointer to this prototype.
    std::unique_ptr<rt::GameObject> sparkle = rt::GameObject::CreatePrototype("Sparkle");
    std::unique_ptr<rt::GameObject> coinTemplate;
};

TEST_F(CoinTest, ACoinRestsOnAPlatformThenBlinksAndVanishes) {
    rt::GameObject* coin = DropCoin();
    rt::Ref<rt::GameObject> coinRef = coin;
    UntilAtRest(coin);
    auto* rb = coin->GetComponent<rt::Rigidbody>();
    auto* model = coin->GetComponentInChildren<rt::MeshRenderer>();
    EXPECT_FALSE(rb->useGravity);
    const float restY = coin->transform().position().y;
    // The slab's top is at 0.25 and the coin's radius is 0.3, so contact begins with the centre
    // near 0.55. The wide bounds allow for how far the coin sinks in within one physics step.
    EXPECT_GT(restY, 0.f);
    EXPECT_LT(restY, 1.f) << "where it touched the platform";

    // Shown and still for the first second (FlashStartTimer), then blinking until it is removed
    // at 3 s (DeathTimer), counted from the landing.
    int frames = 0, toggles = 0, firstToggle = -1;
    bool shown = model->enabled();
    while (coinRef && frames < 300) {
        engine.Step();
        ++frames;
        // The step may just have destroyed the coin, and the raw coin and model pointers must not
        // be used after that.
        if (!coinRef) break;
        EXPECT_NEAR(coin->transform().position().y, restY, 1e-4f) << "at rest, frame " << frames;
        if (model->enabled() != shown) {
            shown = model->enabled();
            ++toggles;
            if (firstToggle < 0) firstToggle = frames;
        }
    }
    EXPECT_FALSE(coinRef) << "removed by its death timer";
    EXPECT_NEAR(frames, 180, 2);
    EXPECT_NEAR(firstToggle, 60, 2) << "blinking waits for the flash timer";
    EXPECT_GT(toggles, 15) << "it blinked";
    EXPECT_EQ(CoinTracker::NumCoins, 0.f);
}

TEST_F(CoinTest, ACoinAtRestIsCollectedOnceForItsFullWorth) {
    rt::GameObject* coin = DropCoin();
    rt::Ref<rt::GameObject> coinRef = coin;
    UntilAtRest(coin);
    engine.StepFrames(150);  // blinking, half a second before its death timer runs out
    ASSERT_TRUE(coin->GetComponent<FlashObject>()->IsFlashing);
    // Placing the avatar on the coin makes the triggers overlap; the frames that follow let
    // physics report it.
    avatar->transform().SetPosition(coin->transform().position());
    engine.StepFrames(2);
    EXPECT_EQ(CoinTracker::NumCoins, 10.f);
    EXPECT_EQ(hud->coins, 10.f);
    EXPECT_FALSE(coin->GetComponent<rt::Collider>()->enabled()) << "it cannot be collected again";
    EXPECT_FALSE(coin->GetComponentInChildren<rt::MeshRenderer>()->enabled());
    rt::Ref<rt::GameObject> effect = coin->GetComponent<Coin>()->mCoinGetParticle;
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->transform().parent(), &tower->transform()) << "the effect turns with the tower";

    avatar->transform().SetPosition({0.f, 0.f, -12.f});
    engine.StepFrames(10);
    // Leaving and coming back produces a new contact, which would pay a second time if the coin's
    // collider were still on.
    avatar->transform().SetPosition(coin->transform().position());
    // The loop starts 162 frames after landing (150 + 2 + 10) and ends at 202, so it passes frame
    // 180, where the death timer would have removed the coin. It also ends 52 frames after the
    // avatar was moved onto the coin, before the pick-up's own one-second removal; the 15 frames
    // after it go past that.
    for (int i = 0; i < 40; ++i) {
        engine.Step();
        ASSERT_TRUE(coinRef) << "its death timer no longer cuts the pick-up short";
        EXPECT_FALSE(coin->GetComponentInChildren<rt::MeshRenderer>()->enabled()) << "no blinking back, frame " << i;
    }
    EXPECT_EQ(CoinTracker::NumCoins, 10.f) << "paid once";
    engine.StepFrames(15);
    EXPECT_FALSE(coinRef) << "gone a second after the pick-up";
    EXPECT_FALSE(effect);
}

// The parent's name decides the text: under "LevelFailed" the counter shows 0 even with 40 coins
// held, otherwise it shows the balance, with decimals only when there are some.
TEST_F(FallingObjectsTest, EndScreenCoinCounter) {
    const struct {
        const char* parent;
        float coins;
        const char* shown;
    } cases[] = {
        {"LevelFailed", 40.f, "0"},
        {"LevelWon", 40.f, "40"},
        {"LevelWon", 12.5f, "12.5"},
        {nullptr, 7.f, "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        CoinTracker::NumCoins = c.coins;
        rt::GameObject* screen = c.parent ? rt::GameObject::Create(c.parent) : nullptr;
        // Switched off while the label is put together, so that the counter wakes only when the
        // screen is shown. The text is then checked without stepping a frame, so it has to be
        // written during activation.
        if (screen) screen->SetActive(false);
        rt::Text* label = Label("Coins", screen);
        label->gameObject().AddComponent<CoinTracker>();
        if (screen) screen->SetActive(true);
        EXPECT_EQ(label->text, c.shown);
        EXPECT_EQ(CoinTracker::NumCoins, c.coins) << "showing spends nothing";
        // Destroying the screen takes its child label along; a label without a screen is destroyed
        // directly.
        rt::Destroy(screen ? screen : &label->gameObject());
        engine.Step();
        EXPECT_EQ(CoinTracker::NumCoins, 0.f) << "a destroyed counter ends the run's count";
    }
}

// The limit is 50 units below the best height and is exclusive: at best height 100, a drop at y =
// 50 stays and one at 49.5 goes. The objects have no Rigidbody, so they keep the heights they are
// given.
TEST_F(FallingObjectsTest, DropsFarBelowTheBestHeightAreRemoved) {
    ClimbTo(100.f);
    const struct {
        float below;
        bool removed;
    } cases[] = {{50.f, false}, {50.5f, true}, {10.f, false}, {80.f, true}};
    std::vector<rt::Ref<rt::GameObject>> objects;
    for (const auto& c : cases) {
        auto* go = rt::GameObject::Create("Drop");
        go->transform().SetPosition({0.f, 100.f - c.below, 0.f});
        go->AddComponent<DieAtADistance>();
        objects.emplace_back(go);
    }
    engine.StepFrames(2);
    for (size_t i = 0; i < objects.size(); ++i) EXPECT_EQ(!objects[i], cases[i].removed) << cases[i].below << " below";
}

}  // namespace
