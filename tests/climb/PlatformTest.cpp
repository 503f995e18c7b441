// Platforms and the tower: landings only on the way down, breaking and lava platforms, the start
// fill and placement during play, and the two tower segments leapfrogging upward.
#include "ClimbRig.h"

#include "climb/BrokenPlatform.h"
#include "climb/DefineSphere.h"
#include "climb/InGameInterfaceManager.h"
#include "climb/LavaPlatform.h"
#include "climb/PlatformSpawner.h"
#include "climb/TowerSpawner.h"
#include "climb/TriggerSetLavaPlatform.h"

#include "runtime/anim/Animation.h"
#include "runtime/log/Log.h"
#include "runtime/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace climbtest {
namespace {

// A platform lets the avatar rise through it and does nothing while it stands still inside it; it
// catches the avatar only on the way down.
TEST_F(ClimbRigTest, APlatformCatchesTheAvatarOnlyOnTheWayDown) {
    BuildRig();
    AddPlatform(kAvatarStart);
    PlaceAvatar(kAvatarStart + glm::vec3(0.f, -4.f, 0.f));
    rig.body->SetVelocity({0.f, 12.f, 0.f});  // up through the slab; the top of the arc is 3.3 above it
    float lastVy = 12.f, caughtAt = 0.f, passedAbove = -1e9f;
    for (int i = 0; i < 240 && caughtAt == 0.f; ++i) {
        engine.Step();
        const float vy = rig.body->velocity().y;
        if (vy > lastVy + 1.f) {
            EXPECT_LT(lastVy, 0.f) << "caught on the way up";
            caughtAt = AvatarY();
        }
        if (vy > 0.f) passedAbove = std::max(passedAbove, AvatarY());
        lastVy = vy;
    }
    EXPECT_GT(passedAbove, kAvatarStart.y + 3.f) << "rose through the slab";
    EXPECT_GT(caughtAt, kAvatarStart.y);

    // Standing still inside the slab is no landing; moving down inside it is.
    rig.body->useGravity = false;
    PlaceAvatar(kAvatarStart + glm::vec3(0.f, 1.f, 0.f));
    rig.body->SetVelocity(glm::vec3(0.f));
    engine.StepFrames(60);
    EXPECT_EQ(rig.body->velocity().y, 0.f);
    rig.body->SetVelocity({0.f, -0.2f, 0.f});
    engine.StepFrames(3);
    EXPECT_EQ(rig.body->velocity().y, rig.player->JumpForce);
}

// A breaking platform gives NumberOfJumps jumps; the last landing plays its break clip, and the
// platform is gone as soon as the clip has ended, so the avatar falls through when it comes back.
TEST_F(ClimbRigTest, ABreakingPlatformGivesItsJumpsThenBreaksAndGoes) {
    BuildRig();
    engine.Step();
    for (int numberOfJumps : {1, 3}) {
        SCOPED_TRACE("NumberOfJumps " + std::to_string(numberOfJumps));
        auto* platform = AddPlatform<BrokenPlatform>(kAvatarStart);
        platform->NumberOfJumps = numberOfJumps;
        rt::GameObject* breaker = rt::GameObject::Create("Breaker", &platform->transform());
        auto* anim = breaker->AddComponent<rt::Animation>();
        anim->playAutomatically = false;
        anim->clip = "Break";
        anim->AddClip(Clip("Break", 0.5f));
        const rt::Ref<rt::GameObject> alive(&platform->gameObject());

        PlaceAvatar(kAvatarStart + glm::vec3(0.f, 2.f, 0.f));
        rig.body->SetVelocity(glm::vec3(0.f));
        int jumps = 0, frame = 0, breakStart = -1, breakEnd = -1, goneAt = -1, lastJump = -1;
        float lastVy = 0.f;
        while (AvatarY() > kAvatarStart.y - 2.f && frame < 900) {
            engine.Step();
            ++frame;
            const float vy = rig.body->velocity().y;
            if (vy > lastVy + 1.f) {
                ++jumps;
                lastJump = frame;
            }
            lastVy = vy;
            const bool playing = alive && anim->IsPlaying("Break");
            if (playing && breakStart < 0) breakStart = frame;
            if (!playing && breakStart >= 0 && breakEnd < 0) breakEnd = frame;
            if (!alive && goneAt < 0) goneAt = frame;
        }
        EXPECT_EQ(jumps, numberOfJumps);
        EXPECT_EQ(breakStart, lastJump) << "the clip starts with the last landing";
        EXPECT_NEAR(breakEnd - breakStart, 30, 1) << "the whole 0.5 s clip plays";
        EXPECT_GE(goneAt, breakEnd);
        EXPECT_LE(goneAt, breakEnd + 1) << "destroyed once the clip has ended";
    }
}

// Lava: a model child whose material colour shows the heat.
LavaPlatform* AddLava(rt::Color own) {
    auto* lava = AddPlatform<LavaPlatform>(kAvatarStart);
    rt::GameObject* slab = rt::GameObject::Create("Slab", &lava->transform());
    slab->AddComponent<rt::Renderer>()->material().color = own;
    return lava;
}

rt::Color ColourOf(LavaPlatform& lava) { return lava.mRenderer->material().color; }

bool Near(rt::Color a, rt::Color b) { return glm::length(a.ToVec4() - b.ToVec4()) < 1e-5f; }

constexpr rt::Color kRed{1.f, 0.f, 0.f, 1.f};

// A hot platform hits the avatar instead of throwing it up: coins are lost and it drops through.
// The platform turns red over 0.75 s, is safe 4 s after it is fully red, then fades back.
TEST_F(ClimbRigTest, AHotLavaPlatformHitsTheAvatarAndIsSafeFourSecondsAfterTurningRed) {
    const rt::Color own{0.2f, 0.4f, 0.9f, 1.f};
    BuildRig();
    rt::GameObject::Create("HUD")->AddComponent<InGameInterfaceManager>();
    rig.player->ReawakenTimer = Timer(Timer::TimerType::Scalable, 1.f);
    LavaPlatform* lava = AddLava(own);
    PlaceAvatar(kAvatarStart + glm::vec3(0.f, 2.f, 0.f));
    engine.Step();
    ASSERT_EQ(ColourOf(*lava), own);
    CoinTracker::NumCoins = 10.f;  // after the HUD's start of the run, which clears them

    lava->SetIsKiller(true);
    const float heated = rt::Time::time();
    float redAt = -1.f;
    bool jumped = false;
    auto frame = [&] {
        engine.Step();
        if (redAt < 0.f && Near(ColourOf(*lava), kRed)) redAt = rt::Time::time();
        jumped |= rig.body->velocity().y > 0.f;  // the hit itself stops the fall: only rising is a jump
    };
    while (!rig.player->IsDoomed && rt::Time::time() < heated + 1.f) frame();
    ASSERT_TRUE(rig.player->IsDoomed) << "the landing is a hit";
    EXPECT_LT(rt::Time::time() - heated, 0.75f) << "deadly before it has turned red";
    EXPECT_LT(redAt, 0.f);
    EXPECT_FALSE(rig.capsule->enabled());
    EXPECT_EQ(CoinTracker::NumCoins, 8.f);
    for (int i = 0; i < 45; ++i) frame();
    EXPECT_FALSE(jumped);
    EXPECT_LT(AvatarY(), kAvatarStart.y - 1.f) << "dropped through the slab";
    ASSERT_GT(redAt, 0.f);
    EXPECT_NEAR(redAt - heated, 0.75f, 1.5f * kFrame);

    // Out of the way (and in view) until the platform has cooled.
    HoldAvatar();
    PlaceAvatar(kAvatarStart + glm::vec3(0.f, 5.f, 0.f));
    while (rt::Time::time() < redAt + 3.9f) frame();
    EXPECT_TRUE(lava->IsKiller);
    while (rt::Time::time() < redAt + 4.1f) frame();
    EXPECT_FALSE(lava->IsKiller) << "safe 4 s after turning red";
    engine.StepSeconds(0.8f);
    EXPECT_TRUE(Near(ColourOf(*lava), own)) << "back to its own colour";

    // Landing now is a jump again.
    ASSERT_FALSE(rig.player->IsDoomed);
    rig.body->isKinematic = false;
    rig.body->useGravity = true;
    rig.body->SetVelocity(glm::vec3(0.f));
    ASSERT_LT(StepUntil([&] { return rig.body->velocity().y > 0.f; }, 120), 120);
    EXPECT_NEAR(rig.body->velocity().y, rig.player->JumpForce, 0.2f);
    EXPECT_FALSE(rig.player->IsDoomed);
}

// Heating a hot platform again does not lengthen its heat: it is safe 4 s after the first heating's
// fade ended, though the second heating came 1.25 s later.
TEST_F(ClimbRigTest, HeatingAHotLavaPlatformAgainDoesNotLengthenItsHeat) {
    BuildRig();
    HoldAvatar();
    LavaPlatform* lava = AddLava({0.3f, 0.3f, 0.3f, 1.f});
    engine.Step();
    lava->SetIsKiller(true);
    ASSERT_LT(StepUntil([&] { return Near(ColourOf(*lava), kRed); }, 60), 60);
    const float redAt = rt::Time::time();
    engine.StepSeconds(1.25f);
    lava->SetIsKiller(true);
    while (rt::Time::time() < redAt + 3.9f) engine.Step();
    EXPECT_TRUE(lava->IsKiller);
    while (rt::Time::time() < redAt + 4.1f) engine.Step();
    EXPECT_FALSE(lava->IsKiller);
    for (int i = 0; i < 180; ++i) {  // past the end of the second heating's own cool-down
        engine.Step();
        ASSERT_FALSE(lava->IsKiller) << "frame " << i;
    }
}

// A platform's trigger comes on at every fall of the avatar, so a platform that stays in a heat
// volume enters it again and again. It is heated once: it turns red and stays red, never showing
// its own colour while it is deadly, until its cool-down; then the volume may heat it anew.
TEST_F(ClimbRigTest, AHeatVolumeHeatsALavaPlatformOnceWhileItIsHot) {
    const rt::Color own{0.9f, 0.5f, 0.1f, 1.f};
    BuildRig();
    HoldAvatar();
    PlaceAvatar(kAvatarStart + glm::vec3(0.f, 20.f, 0.f));  // far from the slab: only its trigger matters
    LavaPlatform* lava = AddLava(own);
    rt::GameObject* volume = Inactive("Heat");
    volume->transform().SetPosition(kAvatarStart);
    auto* body = volume->AddComponent<rt::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    volume->AddComponent<rt::BoxCollider>()->isTrigger = true;
    volume->GetComponent<rt::BoxCollider>()->size = glm::vec3(10.f, 4.f, 10.f);
    volume->AddComponent<TriggerSetLavaPlatform>();
    volume->SetActive(true);
    engine.Step();
    ASSERT_FALSE(lava->IsKiller) << "not while the avatar rises: the platform's trigger is off";

    // The avatar falls and rises in turn, a fall every 0.6 s, for longer than one heat lasts.
    int heatings = 0, ownWhileHot = 0;
    bool wasHot = false;
    float redAt = -1.f;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        rig.body->SetVelocity({0.f, (frame / 18) % 2 == 0 ? -1.f : 1.f, 0.f});
        engine.Step();
        if (lava->IsKiller && !wasHot) ++heatings;
        if (redAt < 0.f && Near(ColourOf(*lava), kRed)) redAt = rt::Time::time();
        if (lava->IsKiller && redAt > 0.f && !Near(ColourOf(*lava), kRed)) ++ownWhileHot;
        wasHot = lava->IsKiller;
        if (!lava->IsKiller) redAt = -1.f;
    }
    EXPECT_EQ(ownWhileHot, 0) << "once red, red for as long as it is deadly";
    EXPECT_EQ(heatings, 2) << "heated at the first fall, and again at a fall after its 4 s of heat";
}

// Template of a basic platform, as the spawner clones it.
std::unique_ptr<rt::GameObject> PlatformTemplate() {
    auto proto = rt::GameObject::CreatePrototype("Slab");
    proto->tag = "Platform";
    auto* box = proto->AddComponent<rt::BoxCollider>();
    box->isTrigger = true;
    box->size = glm::vec3(4.f, 0.4f, 4.f);
    proto->AddComponent<BasicPlatform>();
    return proto;
}

std::vector<float> PlatformHeights() {
    std::vector<float> ys;
    for (rt::GameObject* p : rt::GameObject::FindGameObjectsWithTag("Platform")) ys.push_back(p->transform().position().y);
    std::sort(ys.begin(), ys.end());
    return ys;
}

// The start fill climbs from the avatar's height in drawn steps until it reaches the spawner; the
// last platform may lie above it. Each one stands on the circle around the tower, facing outward,
// and belongs to the tower.
TEST_F(ClimbRigTest, TheStartFillPlacesPlatformsFromTheAvatarUpToTheSpawner) {
    struct Case {
        float avatarY, spawnerY, step;
        std::vector<float> heights;
    };
    const std::vector<Case> cases = {
        {0.f, 10.f, 2.f, {2.f, 4.f, 6.f, 8.f, 10.f}},
        {0.f, 9.f, 2.f, {2.f, 4.f, 6.f, 8.f, 10.f}},
        {3.f, 10.f, 3.f, {6.f, 9.f, 12.f}},
        {0.f, 0.f, 2.f, {}},
    };
    const auto slab = PlatformTemplate();
    BuildRig();
    HoldAvatar();
    rt::GameObject* centre = rt::GameObject::Create("Centre");
    auto* sphere = centre->AddComponent<DefineSphere>();
    engine.Step();
    for (const Case& c : cases) {
        SCOPED_TRACE("avatar at " + std::to_string(c.avatarY) + ", spawner at " + std::to_string(c.spawnerY));
        PlaceAvatar({kAvatarStart.x, c.avatarY, kAvatarStart.z});
        rt::GameObject* go = Inactive("PlatformSpawner");
        go->transform().SetPosition({0.f, c.spawnerY, 0.f});
        auto* spawner = go->AddComponent<PlatformSpawner>();
        spawner->Platforms = {slab.get()};
        spawner->MinSpawnDistance = spawner->MaxSpawnDistance = c.step;
        spawner->SpawnAlongRadius = sphere;
        go->SetActive(true);
        engine.Step();
        EXPECT_EQ(PlatformHeights(), c.heights);
        for (rt::GameObject* p : rt::GameObject::FindGameObjectsWithTag("Platform")) {
            const glm::vec3 at = p->transform().position();
            const glm::vec3 out = glm::normalize(glm::vec3(at.x, 0.f, at.z));
            EXPECT_NEAR(glm::length(glm::vec2(at.x, at.z)), sphere->Radius, 1e-4f);
            EXPECT_NEAR(glm::dot(p->transform().forward(), out), 1.f, 1e-4f) << "faces outward";
            EXPECT_EQ(p->transform().parent(), &rig.tower->transform());
            rt::Destroy(p);
        }
        engine.Step();
        // Play goes on from the spawner's own height, whatever the fill's last platform was.
        go->transform().SetPosition({0.f, c.spawnerY + c.step - 0.01f, 0.f});
        engine.Step();
        EXPECT_TRUE(PlatformHeights().empty());
        go->transform().SetPosition({0.f, c.spawnerY + c.step, 0.f});
        engine.Step();
        EXPECT_EQ(PlatformHeights(), std::vector<float>{c.spawnerY + c.step});
        for (rt::GameObject* p : rt::GameObject::FindGameObjectsWithTag("Platform")) rt::Destroy(p);
        rt::Destroy(go);
        engine.Step();
    }
}

// A spawner whose step range cannot climb (steps that may be negative, none of a sound length, or
// not numbers) says so and places nothing, rather than looping at the start or placing a platform
// every frame.
TEST_F(ClimbRigTest, ASpawnerWithAStepRangeThatCannotClimbLogsAndPlacesNothing) {
    struct Case {
        float min, max;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {{-3.f, 1.f}, {0.f, 0.f}, {1.f, -1.f}, {0.f, 1e-30f}, {0.f, 0.05f},
                          {nan, nan},  {0.f, nan}, {0.f, inf}};
    const auto slab = PlatformTemplate();
    BuildRig();
    HoldAvatar();
    auto* sphere = rt::GameObject::Create("Centre")->AddComponent<DefineSphere>();
    engine.Step();
    for (const Case& c : cases) {
        SCOPED_TRACE("steps " + std::to_string(c.min) + " to " + std::to_string(c.max));
        rt::LogCapture log;
        rt::GameObject* go = Inactive("PlatformSpawner");
        go->transform().SetPosition({0.f, 10.f, 0.f});
        auto* spawner = go->AddComponent<PlatformSpawner>();
        spawner->Platforms = {slab.get()};
        spawner->MinSpawnDistance = c.min;
        spawner->MaxSpawnDistance = c.max;
        spawner->SpawnAlongRadius = sphere;
        go->SetActive(true);
        for (int i = 1; i <= 30; ++i) {
            go->transform().SetPosition({0.f, 10.f + static_cast<float>(i), 0.f});
            engine.Step();
        }
        EXPECT_TRUE(PlatformHeights().empty());
        int errors = 0;
        for (const auto& line : log.Lines())
            errors += line.level == rt::LogLevel::Error && line.text.find("'PlatformSpawner'") != std::string::npos;
        EXPECT_EQ(errors, 1) << "one line naming the spawner";
        rt::Destroy(go);
        engine.Step();
    }
}

// The work a step range can ask for is bounded: the start fill stops at its cap with one error, and
// a range made unsound during play (as difficulty sections set it) keeps the last sound step.
TEST_F(ClimbRigTest, AStepRangeCannotFloodTheClimbWithPlatforms) {
    const auto slab = PlatformTemplate();
    BuildRig();
    HoldAvatar();
    auto* sphere = rt::GameObject::Create("Centre")->AddComponent<DefineSphere>();
    engine.Step();
    rt::LogCapture log;
    rt::GameObject* go = Inactive("PlatformSpawner");
    go->transform().SetPosition({0.f, 2000.f, 0.f});
    auto* spawner = go->AddComponent<PlatformSpawner>();
    spawner->Platforms = {slab.get()};
    spawner->MinSpawnDistance = 0.f;
    spawner->MaxSpawnDistance = PlatformSpawner::kMinStep;
    spawner->SpawnAlongRadius = sphere;
    go->SetActive(true);
    engine.Step();
    EXPECT_EQ(PlatformHeights().size(), static_cast<size_t>(PlatformSpawner::kMaxStartPlatforms));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("'PlatformSpawner': the start fill stops at 500 platforms"));
    for (rt::GameObject* p : rt::GameObject::FindGameObjectsWithTag("Platform")) rt::Destroy(p);
    engine.Step();

    log.Clear();
    spawner->MinSpawnDistance = spawner->MaxSpawnDistance = 2.f;
    go->transform().SetPosition({0.f, 2002.f, 0.f});
    engine.Step();  // places one and draws the next step, 2
    spawner->MinSpawnDistance = 0.f;
    spawner->MaxSpawnDistance = 1e-30f;
    for (int i = 1; i <= 20; ++i) {
        go->transform().SetPosition({0.f, 2002.f + 0.5f * static_cast<float>(i), 0.f});
        engine.Step();
    }
    EXPECT_EQ(PlatformHeights(), (std::vector<float>{2002.f, 2004.f, 2006.f, 2008.f, 2010.f, 2012.f}));
    EXPECT_EQ(log.Lines().size(), 1u) << "one line for the refused range";
}

// During play a platform appears each time the rising spawner has climbed the drawn step, within
// RotationValue degrees of the avatar's bearing.
TEST_F(ClimbRigTest, DuringPlayPlatformsAppearEveryStepWithinTheBearingSpread) {
    const auto slab = PlatformTemplate();
    BuildRig();
    HoldAvatar();
    auto* sphere = rt::GameObject::Create("Centre")->AddComponent<DefineSphere>();
    rt::GameObject* go = Inactive("PlatformSpawner");
    auto* spawner = go->AddComponent<PlatformSpawner>();
    spawner->Platforms = {slab.get()};
    spawner->MinSpawnDistance = spawner->MaxSpawnDistance = 2.f;
    spawner->SpawnAlongRadius = sphere;
    spawner->RotationValue = 30.f;
    go->SetActive(true);
    engine.Step();
    ASSERT_TRUE(PlatformHeights().empty());

    go->transform().SetPosition({0.f, 1.9f, 0.f});
    engine.Step();
    EXPECT_TRUE(PlatformHeights().empty());
    go->transform().SetPosition({0.f, 2.f, 0.f});
    engine.Step();
    EXPECT_EQ(PlatformHeights(), std::vector<float>{2.f});

    float widest = 0.f;
    for (int i = 2; i <= 60; ++i) {
        go->transform().SetPosition({0.f, 2.f * static_cast<float>(i), 0.f});
        engine.Step();
    }
    const auto platforms = rt::GameObject::FindGameObjectsWithTag("Platform");
    EXPECT_EQ(platforms.size(), 60u);
    for (rt::GameObject* p : platforms) {
        const glm::vec3 at = p->transform().position();
        // The avatar stands at bearing 180 degrees (-z) from the tower's axis.
        const float off = glm::degrees(std::acos(std::clamp(-at.z / glm::length(glm::vec2(at.x, at.z)), -1.f, 1.f)));
        widest = std::max(widest, off);
    }
    EXPECT_LE(widest, 30.001f);
    EXPECT_GT(widest, 20.f) << "the whole spread is used";

    // Under a level's roof nothing is placed above it.
    spawner->SetCeiling(125.f);
    for (int i = 61; i <= 70; ++i) {
        go->transform().SetPosition({0.f, 2.f * static_cast<float>(i), 0.f});
        engine.Step();
    }
    const std::vector<float> heights = PlatformHeights();
    EXPECT_EQ(heights.size(), 62u) << "122 and 124 only";
    EXPECT_LE(*std::max_element(heights.begin(), heights.end()), 125.f);
}

// Two tower segments leapfrog: once the avatar is more than 20 units above the upper one's origin,
// the lower goes and a clone stands one segment above the new lower one, turned as the old was.
// New segments come from the templates but the last one, unless there is only one.
TEST_F(ClimbRigTest, TowerSegmentsAdvanceFromAllTemplatesButTheLast) {
    struct Case {
        std::vector<std::string> templates;
        std::vector<std::string> used;
    };
    const std::vector<Case> cases = {
        {{"A", "B"}, {"A"}},
        {{"A"}, {"A"}},
        {{"A", "B", "C"}, {"A", "B"}},
    };
    BuildRig();
    rig.tower->transform().SetEulerAngles({0.f, 25.f, 0.f});
    rt::GameObject* climber = rt::GameObject::Create("Climber");
    engine.Step();
    for (const Case& c : cases) {
        SCOPED_TRACE("templates " + std::to_string(c.templates.size()));
        std::vector<std::unique_ptr<rt::GameObject>> protos;
        std::vector<rt::Ref<rt::GameObject>> refs;
        for (const std::string& name : c.templates) {
            protos.push_back(rt::GameObject::CreatePrototype(name));
            protos.back()->tag = "Segment";
            refs.emplace_back(protos.back().get());
        }
        auto segment = [&](float y) {
            rt::GameObject* s = rt::GameObject::Create("Start", &rig.tower->transform());
            s->tag = "Segment";
            s->transform().SetPosition({0.f, y, 0.f});
            return s;
        };
        climber->transform().SetPosition(glm::vec3(0.f));
        rt::GameObject* go = Inactive("TowerSpawner");
        auto* spawner = go->AddComponent<TowerSpawner>();
        spawner->towerSegments = refs;
        spawner->player = climber;
        spawner->currentTowerSegment = segment(0.f);
        spawner->nextTowerSegment = segment(40.f);
        go->SetActive(true);
        engine.Step();
        EXPECT_EQ(spawner->segmentDistance, 40.f);

        std::vector<std::string> used;
        for (int i = 0; i < 24; ++i) {
            const float next = 40.f * static_cast<float>(i + 1);
            climber->transform().SetPosition({0.f, next + 20.f, 0.f});
            engine.Step();
            ASSERT_EQ(spawner->nextTowerSegment->transform().position().y, next) << "20 above is not past";
            const glm::quat turned = spawner->currentTowerSegment->transform().rotation();
            climber->transform().SetPosition({0.f, next + 20.01f, 0.f});
            engine.Step();
            ASSERT_EQ(spawner->currentTowerSegment->transform().position().y, next);
            const rt::GameObject& fresh = *spawner->nextTowerSegment;
            EXPECT_NEAR(fresh.transform().position().y, next + 40.f, 1e-3f);
            EXPECT_EQ(fresh.transform().parent(), &rig.tower->transform());
            EXPECT_NEAR(std::abs(glm::dot(fresh.transform().rotation(), turned)), 1.f, 1e-5f);
            EXPECT_EQ(rt::GameObject::FindGameObjectsWithTag("Segment").size(), 2u);
            if (std::find(used.begin(), used.end(), fresh.name) == used.end()) used.push_back(fresh.name);
        }
        std::sort(used.begin(), used.end());
        EXPECT_EQ(used, c.used);
        for (rt::GameObject* s : rt::GameObject::FindGameObjectsWithTag("Segment")) rt::Destroy(s);
        rt::Destroy(go);
        engine.Step();
    }
}

// A spawner whose template is missing (none listed, or one that failed to resolve) keeps both live
// segments where they are, however far the avatar climbs, and says so once.
TEST_F(ClimbRigTest, ATowerSpawnerWithoutATemplateKeepsItsSegments) {
    BuildRig();
    rt::GameObject* climber = rt::GameObject::Create("Climber");
    engine.Step();
    for (const bool listed : {false, true}) {
        SCOPED_TRACE(listed ? "a template that did not resolve" : "no template listed");
        rt::GameObject* go = Inactive("TowerSpawner");
        auto* spawner = go->AddComponent<TowerSpawner>();
        if (listed) spawner->towerSegments = {rt::Ref<rt::GameObject>(), rt::Ref<rt::GameObject>()};
        spawner->player = climber;
        rt::GameObject* lower = rt::GameObject::Create("Lower", &rig.tower->transform());
        rt::GameObject* upper = rt::GameObject::Create("Upper", &rig.tower->transform());
        upper->transform().SetPosition({0.f, 40.f, 0.f});
        spawner->currentTowerSegment = lower;
        spawner->nextTowerSegment = upper;
        const rt::Ref<rt::GameObject> lowerAlive = lower;
        climber->transform().SetPosition(glm::vec3(0.f));
        go->SetActive(true);
        engine.Step();

        rt::LogCapture logs;
        climber->transform().SetPosition({0.f, 61.f, 0.f});
        engine.StepFrames(10);
        EXPECT_EQ(spawner->currentTowerSegment.get(), lower);
        EXPECT_EQ(spawner->nextTowerSegment.get(), upper);
        EXPECT_TRUE(lowerAlive) << "the live segment stays";
        const auto said = std::count_if(logs.Lines().begin(), logs.Lines().end(), [](const rt::LogCapture::Line& l) {
            return l.text.find("no tower segment template") != std::string::npos;
        });
        EXPECT_EQ(said, 1);
        rt::Destroy(go);
        rt::Destroy(lower);
        rt::Destroy(upper);
        engine.Step();
    }
}

}  // namespace
}  // namespace climbtest
