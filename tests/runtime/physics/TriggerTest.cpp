// Trigger entry and exit: which pairs report, re-enabling inside a volume, disabling and destroying,
// volumes under a turning parent, and fast bodies through thin volumes.
#include "PhysicsTestKit.h"

#include "runtime/anim/Animation.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"
#include "runtime/tween/Shake.h"

#include <glm/gtc/quaternion.hpp>

namespace physics_test {
namespace {

struct Side {
    BodyKind body;
    bool trigger;
};

std::string Describe(Side s) { return std::string(Name(s.body)) + (s.trigger ? " trigger" : " solid"); }

// Every kind of pair meets and parts; only pairs with a trigger and a rigid body report.
TEST_F(PhysicsTest, PairKindsReportByTheRule) {
    const Side kinds[] = {{BodyKind::None, false},      {BodyKind::None, true},     {BodyKind::Kinematic, false},
                          {BodyKind::Kinematic, true}, {BodyKind::Dynamic, false}, {BodyKind::Dynamic, true}};
    int row = 0;
    for (size_t i = 0; i < std::size(kinds); ++i)
        for (size_t j = i; j < std::size(kinds); ++j, ++row) {
            const Side a = kinds[i], b = kinds[j];
            SCOPED_TRACE(Describe(a) + " with " + Describe(b));
            log.clear();
            // Each row far from the others, so rows cannot meet.
            const glm::vec3 base(0.f, 0.f, 100.f * static_cast<float>(row));
            rt::GameObject* ga = MakeBox("A", base + glm::vec3(-5, 0, 0), a.body, a.trigger, &log);
            rt::GameObject* gb = MakeBox("B", base, b.body, b.trigger, &log);
            engine.StepFrames(3);
            ga->transform().SetPosition(base + glm::vec3(0.3f, 0, 0));
            engine.StepFrames(3);
            const bool reports = (a.trigger || b.trigger) && (a.body != BodyKind::None || b.body != BodyKind::None);
            EXPECT_EQ(Count(log, "A enter B"), reports ? 1 : 0);
            EXPECT_EQ(Count(log, "B enter A"), reports ? 1 : 0);
            EXPECT_EQ(Count(log, "A exit B"), 0);
            ga->transform().SetPosition(base + glm::vec3(-5, 0, 0));
            gb->transform().SetPosition(base);
            engine.StepFrames(3);
            EXPECT_EQ(Count(log, "A exit B"), reports ? 1 : 0);
            EXPECT_EQ(Count(log, "B exit A"), reports ? 1 : 0);
            EXPECT_EQ(log.size(), reports ? 4u : 0u);
            rt::Destroy(ga);
            rt::Destroy(gb);
            engine.Step();
        }
}

// Volumes that sit a hair apart do not overlap (a contact within the breaking distance is not an
// overlap); the pair begins at real penetration. For each pair of shapes.
TEST_F(PhysicsTest, NearbyIsNotOverlapping) {
    enum class Shape { Box, Sphere, Capsule };
    struct Case {
        Shape mover;
        float gap;
        bool overlaps;
    };
    const Case cases[] = {
        {Shape::Box, 0.01f, false},     {Shape::Box, -0.05f, true},     {Shape::Sphere, 0.005f, false},
        {Shape::Sphere, 0.015f, false}, {Shape::Sphere, -0.02f, true},  {Shape::Capsule, 0.01f, false},
        {Shape::Capsule, -0.03f, true}, {Shape::Capsule, -0.6f, true},
    };
    float z = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE("shape " + std::to_string(static_cast<int>(c.mover)) + " gap " + std::to_string(c.gap));
        log.clear();
        // Each mover is 1 wide along x; its near face sits `gap` away from the box's face at x = 0.5.
        rt::GameObject* a = nullptr;
        const glm::vec3 at(1.f + c.gap, 0, z);
        if (c.mover == Shape::Box) a = MakeBox("A", at, BodyKind::Kinematic, false, &log);
        if (c.mover == Shape::Sphere) a = MakeSphere("A", at, BodyKind::Kinematic, false, 0.5f, &log);
        if (c.mover == Shape::Capsule) {
            a = rt::GameObject::Create("A");
            a->transform().SetPosition(at);
            a->AddComponent<rt::Rigidbody>()->isKinematic = true;
            a->AddComponent<rt::CapsuleCollider>()->radius = 0.5f;
            a->AddComponent<TriggerLog>()->out = &log;
        }
        rt::GameObject* b = MakeBox("B", {0, 0, z}, BodyKind::None, true, &log);
        engine.StepFrames(3);
        EXPECT_EQ(Count(log, "A enter B"), c.overlaps ? 1 : 0);
        rt::Destroy(a);
        rt::Destroy(b);
        engine.Step();
        z += 50.f;
    }
}

// The callbacks go to every enabled component of both objects, and to the rigid body's object when
// the collider sits on a child of it.
TEST_F(PhysicsTest, CallsReachBothObjectsAndTheBodyOfAChildCollider) {
    rt::GameObject* avatar = rt::GameObject::Create("Avatar");
    auto* rb = avatar->AddComponent<rt::Rigidbody>();
    rb->useGravity = false;
    avatar->AddComponent<TriggerLog>()->out = &log;
    auto* second = avatar->AddComponent<TriggerLog>();
    second->out = &log;
    second->SetEnabled(false);  // disabled components are not called
    rt::GameObject* feet = rt::GameObject::Create("Feet", &avatar->transform());
    feet->transform().SetLocalPosition({0, -1, 0});
    feet->AddComponent<rt::SphereCollider>()->radius = 0.3f;
    feet->AddComponent<TriggerLog>()->out = &log;

    MakeBox("Pad", {0, -1, 0}, BodyKind::None, true, &log);
    engine.StepFrames(3);
    EXPECT_EQ(Count(log, "Feet enter Pad"), 1);
    EXPECT_EQ(Count(log, "Avatar enter Pad"), 1);
    EXPECT_EQ(Count(log, "Pad enter Feet"), 1);
    EXPECT_EQ(log.size(), 3u);
    ASSERT_NE(feet->GetComponent<rt::SphereCollider>()->attachedRigidbody(), nullptr);
    EXPECT_EQ(feet->GetComponent<rt::SphereCollider>()->attachedRigidbody(), rb);
}

// Colliders on the same rigid body never report to each other.
TEST_F(PhysicsTest, PartsOfOneBodyDoNotPair) {
    rt::GameObject* body = MakeBox("Body", {0, 0, 0}, BodyKind::Dynamic, false, &log);
    rt::GameObject* part = MakeBox("Part", {0, 0, 0}, BodyKind::None, true, &log, glm::vec3(1.f), &body->transform());
    part->transform().SetLocalPosition({0.2f, 0, 0});
    engine.StepFrames(5);
    EXPECT_TRUE(log.empty());
}

// A trigger switched on while the body is already inside reports entry in the next step; switched
// off inside, it reports no exit, and on again, a new entry. This is how a platform catches the
// avatar at the top of its jump.
TEST_F(PhysicsTest, ReenablingInsideReportsANewEntry) {
    rt::GameObject* avatar = rt::GameObject::Create("Avatar");
    avatar->AddComponent<rt::Rigidbody>()->useGravity = false;
    avatar->AddComponent<rt::CapsuleCollider>();
    avatar->AddComponent<TriggerLog>()->out = &log;
    rt::GameObject* platform = MakeBox("Platform", {0, 0, 0}, BodyKind::None, true, &log, {4, 0.5f, 4});
    auto* trigger = platform->GetComponent<rt::BoxCollider>();
    trigger->SetEnabled(false);
    engine.StepFrames(6);
    EXPECT_TRUE(log.empty());

    struct Step {
        const char* what;
        int enable;  // 1 on, 0 off, 2 off and on within the frame
        int entries;
        int exits;
    };
    const Step steps[] = {
        {"enabled inside", 1, 1, 0},
        {"disabled inside", 0, 1, 0},
        {"enabled again", 1, 2, 0},
        {"off and on in one frame", 2, 3, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.enable == 2) {
            trigger->SetEnabled(false);
            trigger->SetEnabled(true);
        } else {
            trigger->SetEnabled(s.enable == 1);
        }
        // The entry comes with the next physics step: within two frames (a step falls in 3 of 5).
        engine.StepFrames(2);
        EXPECT_EQ(Count(log, "Avatar enter Platform"), s.entries);
        EXPECT_EQ(Count(log, "Platform enter Avatar"), s.entries);
        engine.StepFrames(4);
        EXPECT_EQ(Count(log, "Avatar enter Platform"), s.entries) << "no repeat while it stays";
        EXPECT_EQ(Count(log, "Avatar exit Platform") + Count(log, "Platform exit Avatar"), s.exits);
    }
}

// Disabling or destroying either side ends the pair silently and leaves nothing behind: the body's
// later exit reports nothing, and a new volume in the same place has an entry of its own.
TEST_F(PhysicsTest, DisablingOrDestroyingReportsNoExit) {
    enum class Act { DisableTrigger, DestroyTrigger, DeactivateTrigger, DisableBodyCollider, DestroyBodyObject };
    const Act acts[] = {Act::DisableTrigger, Act::DestroyTrigger, Act::DeactivateTrigger, Act::DisableBodyCollider,
                        Act::DestroyBodyObject};
    float z = 0.f;
    for (Act act : acts) {
        SCOPED_TRACE(static_cast<int>(act));
        log.clear();
        rt::Ref<rt::GameObject> mover = MakeSphere("Mover", {0, 0, z}, BodyKind::Dynamic, false, 0.4f, &log);
        rt::Ref<rt::GameObject> zone = MakeBox("Zone", {0, 0, z}, BodyKind::None, true, &log, glm::vec3(2.f));
        engine.StepFrames(3);
        ASSERT_EQ(Count(log, "Mover enter Zone"), 1);
        const int before = physics().overlapCount();
        switch (act) {
            case Act::DisableTrigger: zone->GetComponent<rt::BoxCollider>()->SetEnabled(false); break;
            case Act::DestroyTrigger: rt::Destroy(zone.get()); break;
            case Act::DeactivateTrigger: zone->SetActive(false); break;
            case Act::DisableBodyCollider: mover->GetComponent<rt::SphereCollider>()->SetEnabled(false); break;
            case Act::DestroyBodyObject: rt::Destroy(mover.get()); break;
        }
        engine.StepFrames(3);
        EXPECT_EQ(physics().overlapCount(), before - 1) << "no stale pair";
        if (mover) {
            mover->transform().SetPosition({20, 0, z});
            engine.StepFrames(3);
        }
        for (const auto& line : log) EXPECT_EQ(line.find("exit"), std::string::npos) << line;
        if (act == Act::DestroyTrigger) {
            MakeBox("Zone2", {20, 0, z}, BodyKind::None, true, &log, glm::vec3(2.f));
            engine.StepFrames(3);
            EXPECT_EQ(Count(log, "Mover enter Zone2"), 1);
        }
        if (mover) rt::Destroy(mover.get());
        if (zone) rt::Destroy(zone.get());
        engine.Step();
        z += 50.f;
    }
}

// A callback that switches its own trigger off stops that trigger's further reports in the step.
TEST_F(PhysicsTest, TriggerSwitchedOffInsideItsCallbackReportsNothingMore) {
    class OneShot : public rt::Component {
    public:
        int* hits = nullptr;
        void OnTriggerEnter(rt::Collider&) override {
            ++*hits;
            GetComponent<rt::BoxCollider>()->SetEnabled(false);
        }
    };
    int hits = 0;
    rt::GameObject* zone = MakeBox("Zone", {0, 0, 0}, BodyKind::None, true, nullptr, glm::vec3(3.f));
    zone->AddComponent<OneShot>()->hits = &hits;
    for (int i = 0; i < 3; ++i) MakeSphere("S" + std::to_string(i), {0.1f * i, 0, 0}, BodyKind::Kinematic, false, 0.3f, &log);
    engine.StepFrames(6);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(physics().overlapCount(), 0);
}

// Platforms on a tower that turns every frame pass a still body: each reports one entry and one
// exit per pass, at the bearing where it meets the body.
TEST_F(PhysicsTest, VolumesUnderATurningParentFollowIt) {
    class Turner : public rt::Component {
    public:
        float degreesPerSecond = 90.f;
        void Update() override { transform().Rotate(glm::vec3(0, 1, 0), degreesPerSecond * rt::Time::deltaTime()); }
    };
    rt::GameObject* tower = rt::GameObject::Create("Tower");
    tower->AddComponent<Turner>();
    tower->transform().SetLocalScale(glm::vec3(2.f));  // children scale with it: radius 12 in the world
    for (int k = 0; k < 4; ++k) {
        rt::GameObject* slot = rt::GameObject::Create("Slot" + std::to_string(k), &tower->transform());
        slot->transform().SetLocalEulerAngles({0, 90.f * k, 0});
        rt::GameObject* plat = MakeBox("P" + std::to_string(k), {0, 0, 0}, BodyKind::None, true, &log,
                                       {1.f, 0.25f, 1.f}, &slot->transform());
        plat->transform().SetLocalPosition({0, 0, 6});
    }
    // A still body at 45 degrees (between P0 at +z and P1 at +x), level with the platforms.
    const float s = 12.f * std::sqrt(0.5f);
    rt::GameObject* avatar = MakeSphere("Avatar", {s, 0, s}, BodyKind::Kinematic, false, 0.5f, &log);
    (void)avatar;
    engine.StepFrames(60);  // a quarter turn: P0 reaches the body (turning +z toward +x) after half of it
    EXPECT_EQ(Count(log, "Avatar enter P0"), 1);
    EXPECT_EQ(Count(log, "Avatar exit P0"), 1);
    EXPECT_EQ(Count(log, "Avatar enter P3"), 0) << "P3 arrives only in the next quarter";
    engine.StepFrames(180);  // the rest of the turn
    for (int k = 0; k < 4; ++k) {
        const std::string p = "P" + std::to_string(k);
        EXPECT_EQ(Count(log, "Avatar enter " + p), 1) << p;
        EXPECT_EQ(Count(log, "Avatar exit " + p), 1) << p;
        EXPECT_EQ(Count(log, p + " enter Avatar"), 1) << p;
    }
}

// A small body at 40 units per second covers 0.8 per step, more than the 0.6 in which it and a
// 0.5-thick volume overlap: only the sweep sees every crossing, whatever the phase.
TEST_F(PhysicsTest, FastBodyDoesNotPassAThinTriggerUnseen) {
    struct Case {
        bool triggerOnMover;
        float radius;
        float startOffset;  // phase of the crossing within a step
    };
    std::vector<Case> cases;
    for (int k = 0; k < 8; ++k) cases.push_back({false, 0.05f, 0.1f * k});
    for (int k = 0; k < 4; ++k) cases.push_back({true, 0.05f, 0.2f * k});
    cases.push_back({false, 0.5f, 0.37f});  // the avatar's size
    float x = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.startOffset) + (c.triggerOnMover ? " trigger mover" : ""));
        log.clear();
        rt::GameObject* slab = MakeBox("Slab", {x, 0, 0}, BodyKind::None, !c.triggerOnMover, &log, {4, 0.5f, 4});
        rt::GameObject* ball = MakeSphere("Ball", {x, 6.f + c.startOffset, 0}, BodyKind::Dynamic, c.triggerOnMover,
                                          c.radius, &log);
        ball->GetComponent<rt::Rigidbody>()->SetVelocity({0, -40, 0});
        engine.StepFrames(30);
        EXPECT_LT(ball->transform().position().y, -6.f);
        EXPECT_EQ(Count(log, "Ball enter Slab"), 1);
        EXPECT_EQ(Count(log, "Ball exit Slab"), 1);
        EXPECT_EQ(Count(log, "Slab enter Ball"), 1);
        rt::Destroy(slab);
        rt::Destroy(ball);
        engine.Step();
        x += 20.f;
    }
}

// No physics steps while the time scale is 0: nothing moves, nothing reports.
TEST_F(PhysicsTest, NothingHappensAtTimeScaleZero) {
    rt::GameObject* ball = MakeSphere("Ball", {0, 3, 0}, BodyKind::Dynamic, false, 0.2f, &log);
    ball->GetComponent<rt::Rigidbody>()->useGravity = true;
    MakeBox("Zone", {0, 0, 0}, BodyKind::None, true, &log, {4, 1, 4});
    engine.Step();
    rt::Time::SetTimeScale(0.f);
    const glm::vec3 held = ball->transform().position();
    engine.StepFrames(120);
    EXPECT_EQ(ball->transform().position(), held);
    EXPECT_TRUE(log.empty());
    rt::Time::SetTimeScale(1.f);
    engine.StepFrames(60);
    EXPECT_EQ(Count(log, "Ball enter Zone"), 1);
}

// Clones carry their own colliders and bodies; the template's settings come along, the runtime
// state does not.
TEST_F(PhysicsTest, ClonesGetBodiesOfTheirOwn) {
    static const bool registered = rt::RegisterComponent<TriggerLog>("PhysicsTestTriggerLog").Done();
    (void)registered;
    auto proto = rt::GameObject::CreatePrototype("Coin");
    auto* rb = proto->AddComponent<rt::Rigidbody>();
    rb->mass = 3.f;
    rb->useGravity = false;
    auto* sphere = proto->AddComponent<rt::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 0.25f;
    proto->AddComponent<TriggerLog>()->out = &log;
    MakeBox("Floor", {0, 0, 0}, BodyKind::None, false, &log, {10, 1, 10});

    rt::GameObject* a = rt::Instantiate(*proto, glm::vec3(0, 0.5f, 0), glm::quat(1, 0, 0, 0));
    rt::GameObject* b = rt::Instantiate(*proto, glm::vec3(0, 5, 0), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(physics().bodyCount(), 2);
    EXPECT_EQ(b->GetComponent<rt::Rigidbody>()->mass, 3.f);
    EXPECT_EQ(b->GetComponent<rt::SphereCollider>()->radius, 0.25f);
    EXPECT_TRUE(b->GetComponent<rt::SphereCollider>()->isTrigger);
    b->GetComponent<rt::Rigidbody>()->SetVelocity({0, -10, 0});
    engine.StepFrames(40);
    EXPECT_EQ(Count(log, "Coin enter Floor"), 2);
    EXPECT_EQ(a->transform().position(), glm::vec3(0, 0.5f, 0));
    rt::GameObject* c = rt::Instantiate(*b);
    EXPECT_EQ(c->GetComponent<rt::Rigidbody>()->velocity(), glm::vec3(0.f));
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Effects started from a trigger callback (the first particles, clip or shake of a scene) must not
// disturb the frame that is running the callback.
TEST_F(PhysicsTest, EffectsStartedInATriggerCallbackAreSafe) {
    class SpawnOnEnter : public rt::Component {
    public:
        int spawned = 0;
        void OnTriggerEnter(rt::Collider&) override {
            rt::GameObject* fx = rt::GameObject::Create("Fx");
            fx->AddComponent<rt::ParticleSystem>()->bursts = {{0.f, 5}};
            fx->AddComponent<rt::Animation>();
            rt::Shake::Position(*fx, {1, 1, 1}, 1.f);
            ++spawned;
        }
    };
    auto* spawner = MakeBox("Zone", {0, 0, 0}, BodyKind::None, true, nullptr)->AddComponent<SpawnOnEnter>();
    MakeSphere("Ball", {0, 0, 0}, BodyKind::Kinematic, false, 0.3f, nullptr);
    engine.StepFrames(5);
    EXPECT_EQ(spawner->spawned, 1);
    EXPECT_GT(engine.FindObjectOfType<rt::ParticleSystem>()->particleCount(), 0);
}

}  // namespace
}  // namespace physics_test
