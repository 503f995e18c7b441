// The dragon: its two cycles with their pauses and timings, where it is and what it does in each
// state, its deaths in the air and on the ground, and the end of the level after it: the chest,
// the gold, the win screen only once every clip has stopped, and nothing more thrown or dropped.
#include "DragonRig.h"

#include "bosses/DragonBoss3.h"
#include "bosses/DragonBoss4.h"
#include "bosses/DragonFlightStates.h"
#include "bosses/DragonGroundStates.h"
#include "social/AchievementDragon1.h"

#include <cctype>
#include <cmath>
#include <typeinfo>

namespace bosstest {
namespace {

// The class name of the dragon's current state, or "" between states.
std::string StateOf(const Dragon& d) {
    const State<Dragon*>* s = d.m_stateMachine() ? d.m_stateMachine()->CurrentState : nullptr;
    if (!s) return "";
    std::string name = typeid(*s).name();  // "10DragonGoUp"
    size_t i = 0;
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
    return name.substr(i);
}

struct Entry {
    std::string state;
    float at;
};

class DragonCycleTest : public DragonTest {
protected:
    // The states entered over `seconds`, with the game time of each entry.
    std::vector<Entry> Record(const Dragon& d, float seconds, const std::function<void()>& eachFrame = {}) {
        std::vector<Entry> out;
        std::string last;
        const int frames = static_cast<int>(std::lround(seconds * 60.f));
        for (int i = 0; i < frames; ++i) {
            engine.Step();
            const std::string now = StateOf(d);
            if (!now.empty() && now != last) out.push_back({now, rt::Time::time()});
            last = now;
            if (eachFrame) eachFrame();
        }
        return out;
    }
};

// With the defaults: 1.5 s up, 1 s tilt, three fireballs 3 s apart, 1 s back, 1.5 s down, 1 s head
// out, 3 s held, 1 s in, with a roar and 2 s without a state before each: the first state 2 s in
// and the second pass 37 s in. The dragon flies from its resting place to its point in the air,
// detached from the tower, and comes down on the tower, turned; the head is a platform only from
// sticking out to drawing in.
TEST_F(DragonCycleTest, TheFirstCycleRunsItsEightStatesInAboutThirtyFiveSeconds) {
    BuildArena();
    const DragonParts parts = AddDragon();
    Dragon& d = *parts.dragon;
    const glm::vec3 rest = parts.object().transform().position();
    struct Seen {
        float firstAirborne = -1.f, headOn = -1.f, headOff = -1.f;
        std::vector<float> fireballs;
        bool attachedWhileUp = false;
        glm::vec3 highest{0.f};
    } seen;
    int fireballsBefore = 0;
    const std::vector<Entry> entries = Record(d, 37.2f, [&] {
        if (d.IsInAir && seen.firstAirborne < 0.f) seen.firstAirborne = rt::Time::time();
        if (parts.platform->enabled() && seen.headOn < 0.f) seen.headOn = rt::Time::time();
        if (seen.headOn >= 0.f && !parts.platform->enabled() && seen.headOff < 0.f) seen.headOff = rt::Time::time();
        const int n = Count("Fireball");
        if (n > fireballsBefore) seen.fireballs.push_back(rt::Time::time());
        fireballsBefore = n;
        if (StateOf(d) == "DragonFlyAndShoot" && d.transform().parent()) seen.attachedWhileUp = true;
        if (d.transform().position().y > seen.highest.y) seen.highest = d.transform().position();
    });
    const std::vector<Entry> expected = {
        {"DragonGoUp", 2.f},          {"DragonRotateForward", 5.5f}, {"DragonFlyAndShoot", 8.5f},
        {"DragonRotateBackward", 19.5f}, {"DragonGoDown", 22.5f},     {"DragonStickOutHead", 26.f},
        {"DragonHeadStuckOut", 29.f}, {"DragonRetractHead", 34.f},    {"DragonGoUp", 37.f},
    };
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].state, expected[i].state) << i;
        // Each state ends in the first frame past its time, and each pause too.
        EXPECT_NEAR(entries[i].at, expected[i].at, 0.2f) << expected[i].state;
    }
    EXPECT_EQ(sounds.CountErrors("Sound not in SFX Dictionary: DragonRoar"), 9) << "a roar before each of the nine";
    ASSERT_EQ(seen.fireballs.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(seen.fireballs[i] - entries[2].at, 3.f * static_cast<float>(i + 1), 0.1f);
    EXPECT_EQ(Played("Fireball"), 3);
    EXPECT_NEAR(seen.firstAirborne, 2.f, 0.05f);
    EXPECT_FALSE(seen.attachedWhileUp) << "in the air it does not turn with the tower";
    EXPECT_NEAR(seen.highest.y, 10.f, 0.05f) << "up to its point in the air";
    EXPECT_NEAR(seen.headOn, entries[5].at, 0.02f) << "out from sticking out";
    EXPECT_NEAR(seen.headOff, entries[7].at, 0.02f) << "to drawing in";
    EXPECT_FALSE(parts.headCollider->enabled()) << "the head's collider goes with the platform";
    // Back on the ground where it rested, riding the tower, flying again now.
    EXPECT_TRUE(d.IsInAir);
    EXPECT_EQ(d.transform().parent(), nullptr) << "taking off leaves the tower";
    EXPECT_NEAR(d.transform().position().y, rest.y, 0.5f);
}

// Coming down it is attached to the tower and lands turned by its random whole-degree turn; the
// turn takes it round the tower (its pivot is the axis), and the tower carries it from then on.
TEST_F(DragonCycleTest, ItLandsTurnedOnTheTowerAndTurnsWithIt) {
    BuildArena();
    const DragonParts parts = AddDragon();
    Dragon& d = *parts.dragon;
    const glm::vec3 rest = parts.object().transform().position();
    StepUntil([&] { return StateOf(d) == "DragonGoDown"; }, 60 * 30);
    const auto* down = dynamic_cast<const DragonGoDown*>(d.m_stateMachine()->CurrentState);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->toSlerpTo, std::floor(down->toSlerpTo));
    EXPECT_GE(down->toSlerpTo, -180.f);
    EXPECT_LE(down->toSlerpTo, 179.f);
    EXPECT_EQ(d.transform().parent(), &rig.tower->transform());
    StepUntil([&] { return StateOf(d) == "DragonStickOutHead"; }, 60 * 5);
    EXPECT_FALSE(d.IsInAir);
    EXPECT_NEAR(glm::distance(d.transform().position(), rest), 0.f, 1e-3f) << "at its resting place";
    const float landed = d.transform().eulerAngles().y;
    const float expectedYaw = std::fmod(down->toSlerpFrom + down->toSlerpTo + 720.f, 360.f);
    EXPECT_NEAR(std::abs(std::remainder(landed - expectedYaw, 360.f)), 0.f, 1.f);
    const float bodyBearing = Bearing(d.transform().TransformPoint({0.f, 0.f, 12.f}));
    rig.tower->transform().Rotate(glm::vec3(0.f, 1.f, 0.f), 30.f, rt::Space::Self);
    EXPECT_NEAR(std::remainder(Bearing(d.transform().TransformPoint({0.f, 0.f, 12.f})) - bodyBearing, 360.f), 30.f, 1e-2f);
}

// The ground cycle of the third and the last dragon: fire into the sky, the head out, the flame
// thrower, the head in. The obstacle spawner drops for the rain's length, starting one delay after
// the mouth fire and stopping one delay after it ends; the flame and its beam burn only in the
// flame thrower, during which the head is still out and the dragon walks round at 20 degrees a
// second.
class GroundCycleTest : public DragonCycleTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GroundCycleTest, ItRainsFireThenSweepsTheFlameWithTheHeadOut) {
    BuildArena();
    const DragonParts parts = GetParam() ? AddDragon<DragonBoss4>() : AddDragon<DragonBoss3>();
    Dragon& d = *parts.dragon;
    float spawnerOn = -1.f, spawnerOff = -1.f, mouthOn = -1.f, mouthOff = -1.f, turned = 0.f, lastYaw = 0.f;
    bool beamOutsideFlame = false, headOffInFlame = false, flameOutside = false;
    const std::vector<Entry> entries = Record(d, 21.5f, [&] {
        const float now = rt::Time::time();
        const std::string s = StateOf(d);
        if (obstacles->enabled() && spawnerOn < 0.f) spawnerOn = now;
        if (spawnerOn >= 0.f && !obstacles->enabled() && spawnerOff < 0.f) spawnerOff = now;
        if (parts.mouthFire->enableEmission && mouthOn < 0.f) mouthOn = now;
        if (mouthOn >= 0.f && !parts.mouthFire->enableEmission && mouthOff < 0.f) mouthOff = now;
        const bool flaming = s == "DragonFlameThrower";
        if (parts.beam->enabled() != flaming) beamOutsideFlame = true;
        if (parts.flame->enableEmission != flaming) flameOutside = true;
        if (flaming && !parts.platform->enabled()) headOffInFlame = true;
        const float yaw = d.transform().eulerAngles().y;
        if (flaming) turned += std::remainder(yaw - lastYaw, 360.f);
        lastYaw = yaw;
    });
    // A delay of 1 s, 4 s of rain and a delay, then the head out for 1 s, 3 s of flame, 1 s in.
    const std::vector<Entry> expected = {{"DragonShootFireIntoSky", 2.f}, {"DragonStickOutHead", 10.f},
                                         {"DragonFlameThrower", 13.f},   {"DragonRetractHead", 18.f},
                                         {"DragonShootFireIntoSky", 21.f}};
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].state, expected[i].state) << i;
        EXPECT_NEAR(entries[i].at, expected[i].at, 0.2f) << expected[i].state;
    }
    EXPECT_NEAR(mouthOn, entries[0].at, 0.02f);
    EXPECT_NEAR(spawnerOn - mouthOn, 1.f, 0.05f) << "one delay after the mouth fire";
    EXPECT_NEAR(mouthOff - spawnerOn, 4.f, 0.05f) << "when the rain's time is up";
    EXPECT_NEAR(spawnerOff - mouthOff, 1.f, 0.05f) << "one delay after the mouth fire stops";
    EXPECT_GT(Count("Rock"), 0) << "the spawner dropped";
    EXPECT_FALSE(beamOutsideFlame);
    EXPECT_FALSE(flameOutside);
    EXPECT_FALSE(headOffInFlame) << "the head stays out through the flame";
    EXPECT_NEAR(turned, 20.f * 3.f, 1.f) << "three seconds of flame at 20 degrees a second";
    EXPECT_EQ(d.transform().parent(), &rig.tower->transform());
    EXPECT_EQ(Played("FireIntoSky"), 2);
    EXPECT_EQ(Played("FlameThrower"), 1);
    EXPECT_FALSE(d.IsInAir);
}

INSTANTIATE_TEST_SUITE_P(ThirdAndLast, GroundCycleTest, ::testing::Bool());

// Killed in the air it comes down through its dying flight (from its point in the air, at twice
// the speed) and plays "flying_death"; coming down counts as in the air; on the ground it plays
// "ground_death" where it stands.
TEST_F(DragonCycleTest, ItDiesInTheAirAndOnTheGround) {
    struct Case {
        const char* when;
        std::string state;
        float after;  // seconds into that state
        bool inAir;
    };
    for (const Case& c : {Case{"half way up", "DragonGoUp", 0.75f, true}, Case{"coming down", "DragonGoDown", 0.5f, true},
                          Case{"with its head out", "DragonHeadStuckOut", 1.f, false}}) {
        SCOPED_TRACE(c.when);
        if (!rig.directory) BuildArena();
        const DragonParts parts = AddDragon();
        Dragon& d = *parts.dragon;
        const glm::vec3 rest = d.transform().position();
        StepUntil([&] { return StateOf(d) == c.state; }, 60 * 40);
        engine.StepSeconds(c.after);
        const glm::vec3 before = d.transform().position();
        parts.target->ApplyDamage(parts.target->hitPoints);
        engine.Step();  // the target's step makes the dragon die
        EXPECT_TRUE(d.IsDead);
        EXPECT_TRUE(LevelEndTrigger::LevelComplete);
        EXPECT_TRUE(parts.animation->IsPlaying(c.inAir ? "flying_death" : "ground_death"));
        EXPECT_FALSE(parts.animation->IsPlaying(c.inAir ? "ground_death" : "flying_death"));
        EXPECT_EQ(parts.target->transform().parent(), nullptr) << "the health leaves the dragon to outlive it";
        if (c.inAir) {
            EXPECT_EQ(StateOf(d), "DragonGoDownAndDie");
            engine.Step();
            EXPECT_NEAR(d.transform().position().y, lerpTo->transform().position().y, 1.f)
                << "it first jumps to its point in the air";
            const int frames = StepUntil([&] { return StateOf(d).empty(); }, 120);
            EXPECT_NEAR(static_cast<float>(frames + 1) / 60.f, d.LerpTime / 2.f, 0.05f);
            EXPECT_NEAR(glm::distance(d.transform().position(), rest), 0.f, 1e-3f) << "down where it rested";
        } else {
            EXPECT_EQ(StateOf(d), "");
            engine.StepFrames(10);
            EXPECT_EQ(d.transform().position(), before) << "where it stands";
        }
        rt::Destroy(&d.gameObject());
        engine.Step();
    }
}

// At the death: the achievement, the music stopped, the death cry and the victory music; the
// obstacles falling vanish at once and their spawner goes; no flame, no mouth fire, no fireball, no
// drop from then on; a second death changes nothing. When every clip has stopped, the gold rains
// and the dragon leaves its chest where it stood, turning with the tower. The win screen waits
// for the glitter; without glitter it comes in the frame the clips stop, the tower stops and the
// avatar goes, never earlier.
class DeathTest : public DragonCycleTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DeathTest, TheLevelEndsOnlyOnceEveryClipHasStopped) {
    const bool withGlitter = GetParam();
    BuildArena();
    if (!withGlitter) rig.directory->GoldParticle = nullptr;
    const DragonParts parts = AddDragon<DragonBoss3>([](DragonBoss3& b) { b.gameObject().AddComponent<AchievementDragon1>(); });
    Dragon& d = *parts.dragon;
    musicSource->Play();
    StepUntil([&] { return Count("Rock") >= 2; }, 60 * 10);
    ASSERT_GE(Count("Rock"), 2);
    const glm::vec3 spot = d.ChestSpot->transform().position();
    rt::LogCapture log;
    d.Die();
    EXPECT_EQ(Count("Rock"), 0) << "the falling obstacles vanish at once";
    EXPECT_FALSE(obstacles->enabled());
    EXPECT_FALSE(parts.mouthFire->enableEmission);
    EXPECT_FALSE(parts.beam->enabled());
    EXPECT_FALSE(musicSource->isPlaying());
    EXPECT_TRUE(log.Contains("Dragon Slayer"));
    EXPECT_EQ(Played("DragonDeath"), 1);
    EXPECT_EQ(Played("Music_Victory"), 1);
    d.Die();
    EXPECT_EQ(Played("DragonDeath"), 1) << "a second death is ignored";
    engine.Step();
    EXPECT_EQ(rig.directory->ObstacleSpawner->GetComponent<FallingObjectManager>(), nullptr) << "the spawner is removed";

    const rt::Ref<rt::GameObject> dragonObject = &d.gameObject();
    int framesWithClips = 0;
    while (dragonObject && parts.animation->isPlaying() && framesWithClips < 300) {
        EXPECT_FALSE(rig.winScreen->activeSelf()) << "no win screen while a clip plays";
        EXPECT_FALSE(gold->activeSelf());
        EXPECT_EQ(Count("Fireball") + Count("Rock"), 0);
        engine.Step();
        ++framesWithClips;
    }
    EXPECT_NEAR(static_cast<float>(framesWithClips) / 60.f, 1.f, 0.1f) << "the death clip's second";
    EXPECT_FALSE(gold->activeSelf()) << "the clips end after the frame's timed sequences";
    engine.Step();
    EXPECT_FALSE(dragonObject) << "gone at the end of the next frame";
    EXPECT_TRUE(gold->activeSelf());
    EXPECT_EQ(glitter->activeSelf(), withGlitter);
    const rt::GameObject* chestObject = engine.Find("Chest");
    ASSERT_NE(chestObject, nullptr);
    EXPECT_NEAR(glm::distance(chestObject->transform().position(), spot), 0.f, 1e-3f);
    EXPECT_EQ(chestObject->transform().parent(), &rig.tower->transform());
    EXPECT_EQ(rig.winScreen->activeSelf(), !withGlitter);
    EXPECT_EQ(rig.controller().enabled(), withGlitter);
    EXPECT_EQ(rig.avatar().activeSelf(), withGlitter);
    engine.StepSeconds(2.f);
    EXPECT_EQ(rig.winScreen->activeSelf(), !withGlitter) << "with glitter, the arena's end-game shows it";
}

INSTANTIATE_TEST_SUITE_P(GlitterOrNot, DeathTest, ::testing::Bool());

}  // namespace
}  // namespace bosstest
