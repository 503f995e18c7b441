// Particle systems: "alive" and "playing" over one-shot bursts, stops and the emission switch;
// rates, bursts and the pool limit; shapes; simulation space and gravity; what is drawn.
#include "runtime/particles/ParticleSimulation.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/physics/Physics.h"
#include "runtime/scene/Engine.h"
#include "support/DrawnFrame.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

class ParticleTest : public ::testing::Test {
protected:
    rt::Engine engine;
    testkit::DrawnFrame& drawn = testkit::DrawnFrame::On(engine);
    rt::GameObject* go = rt::GameObject::Create("Fx");
    rt::ParticleSystem* ps = nullptr;

    ParticleTest() {
        // Configured before it wakes, as scene data does.
        go->SetActive(false);
        ps = go->AddComponent<rt::ParticleSystem>();
    }
    // A one-shot: no rate, one burst of `count` at the start, each particle living `life` seconds.
    void OneShot(int count, float life, float duration = 2.f) {
        ps->looping = false;
        ps->duration = duration;
        ps->rateOverTime = 0.f;
        ps->bursts = {{0.f, count}};
        ps->startLifetime = {life, life};
    }
    void Frames(int n) { engine.StepFrames(n); }
};

// "Alive" means particles exist or more will be born; over a one-shot burst's life, and with
// "playing" running on until the cycle is over.
TEST_F(ParticleTest, AliveOverAOneShotBurst) {
    OneShot(20, 0.5f);
    ps->playOnAwake = false;
    go->SetActive(true);
    EXPECT_FALSE(ps->IsAlive()) << "not played yet";
    ps->Play();
    EXPECT_TRUE(ps->IsAlive()) << "the burst is still to come";
    struct Row {
        int frames;  // since Play
        int particles;
        bool alive;
        bool playing;
    };
    // Born in the first frame, a half-second particle is drawn in frames 1 to 30.
    const Row rows[] = {{1, 20, true, true}, {30, 20, true, true}, {31, 0, false, true},
                        {119, 0, false, true}, {120, 0, false, false}};
    int done = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.frames);
        Frames(r.frames - done);
        done = r.frames;
        EXPECT_EQ(ps->particleCount(), r.particles);
        EXPECT_EQ(ps->IsAlive(), r.alive);
        EXPECT_EQ(ps->isPlaying(), r.playing);
    }
    ps->Play();  // a finished one-shot plays again
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 20);
}

// Stop ends emission at once; the particles alive live out their lives, and only then is the
// system no longer alive. Clear removes them at once.
TEST_F(ParticleTest, StopLetsParticlesLiveOut) {
    ps->rateOverTime = 60.f;
    ps->startLifetime = {1.f, 1.f};
    go->SetActive(true);  // plays on awake
    Frames(30);
    const int count = ps->particleCount();
    EXPECT_NEAR(count, 30, 1);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive());
    Frames(10);
    EXPECT_EQ(ps->particleCount(), count) << "none born, none dead yet";
    Frames(49);
    EXPECT_EQ(ps->particleCount(), 1) << "the last born lives a second from its birth frame";
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    Frames(10);
    EXPECT_GT(ps->particleCount(), 0);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Stop();
    EXPECT_FALSE(ps->IsAlive());
}

// The emission switch: off, no particles are born and, once the last dies, the system is not alive
// though it plays; on again, it emits.
TEST_F(ParticleTest, EmissionSwitch) {
    ps->rateOverTime = 30.f;
    ps->startLifetime = {0.25f, 0.25f};
    go->SetActive(true);
    Frames(30);
    EXPECT_GT(ps->particleCount(), 0);
    ps->enableEmission = false;
    Frames(16);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
    ps->enableEmission = true;
    EXPECT_TRUE(ps->IsAlive());
    Frames(10);
    EXPECT_GT(ps->particleCount(), 0);
}

// Rate over time, bursts in every loop, and the pool limit.
TEST_F(ParticleTest, RatesBurstsAndTheLimit) {
    struct Case {
        float rate;
        std::vector<rt::ParticleBurst> bursts;
        float duration;
        int maxParticles;
        int frames;
        int expected;
    };
    const Case cases[] = {
        {50.f, {}, 5.f, 1000, 60, 50},                        // one second at 50 per second
        {0.f, {{0.5f, 7}}, 1.f, 1000, 126, 14},               // bursts at 0.5 and 1.5 s of a 1 s loop
        {0.f, {{0.f, 7}}, 1.f, 1000, 126, 21},                // at 0, 1 and 2 s
        {0.f, {{0.1f, 4}, {0.3f, 3}}, 0.5f, 1000, 60, 14},    // both bursts, twice a second
        {600.f, {}, 5.f, 100, 60, 100},                       // held at the limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate + c.duration * 10);
        rt::GameObject* g = rt::GameObject::Create("E");
        g->SetActive(false);
        auto* p = g->AddComponent<rt::ParticleSystem>();
        p->rateOverTime = c.rate;
        p->bursts = c.bursts;
        p->duration = c.duration;
        p->maxParticles = c.maxParticles;
        p->startLifetime = {100.f, 100.f};
        g->SetActive(true);
        Frames(c.frames);
        EXPECT_NEAR(p->particleCount(), c.expected, 1);
        rt::Destroy(g);
    }
}

// Every shape puts its particles where it says and sends them the way it says.
TEST_F(ParticleTest, ShapesPlaceAndAimParticles) {
    struct Case {
        rt::ParticleShape shape;
        float maxDistance;   // of the birth point from the emitter
        float minForward;    // least z of the direction (cos of the widest angle)
    };
    const Case cases[] = {
        {rt::ParticleShape::Point, 0.f, -1.f},
        {rt::ParticleShape::Sphere, 2.f, -1.f},
        {rt::ParticleShape::Cone, 2.f, std::cos(glm::radians(30.f))},
        {rt::ParticleShape::Box, std::sqrt(3.f), 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        ps->Clear();
        ps->shape = c.shape;
        ps->shapeRadius = 2.f;
        ps->shapeAngle = 30.f;
        ps->shapeBoxSize = glm::vec3(2.f);
        ps->startSpeed = {1.f, 1.f};
        ps->maxParticles = 500;
        ps->Emit(500);
        bool spread = false;
        float minZ = 1.f;
        for (const auto& p : ps->particles()) {
            EXPECT_LE(glm::length(p.position), c.maxDistance + 1e-4f);
            EXPECT_NEAR(glm::length(p.velocity), 1.f, 1e-4f);
            minZ = std::min(minZ, p.velocity.z);
            if (glm::length(p.position) > 0.5f * c.maxDistance) spread = true;
        }
        EXPECT_GE(minZ, c.minForward - 1e-4f);
        if (c.minForward < 0.f) {
            EXPECT_LT(minZ, -0.9f) << "all round";
        }
        if (c.maxDistance > 0.f) {
            EXPECT_TRUE(spread) << "fills the shape, not just its centre";
        }
    }
}

// Local particles move with their emitter, world particles stay; gravity pulls by its share.
TEST_F(ParticleTest, SimulationSpaceAndGravity) {
    for (rt::SimulationSpace space : {rt::SimulationSpace::Local, rt::SimulationSpace::World}) {
        SCOPED_TRACE(static_cast<int>(space));
        rt::GameObject* g = rt::GameObject::Create("E");
        g->transform().SetPosition({10, 0, 0});
        g->SetActive(false);
        auto* p = g->AddComponent<rt::ParticleSystem>();
        p->simulationSpace = space;
        p->playOnAwake = false;
        p->startSpeed = {0.f, 0.f};
        p->gravityModifier = 0.5f;
        p->shape = rt::ParticleShape::Point;
        g->SetActive(true);
        p->Emit(1);
        g->transform().SetPosition({20, 0, 0});
        engine.StepFrames(61);
        ASSERT_EQ(drawn.billboards.size(), 1u);
        const glm::vec3 at = drawn.billboards[0].position;
        EXPECT_FLOAT_EQ(at.x, space == rt::SimulationSpace::Local ? 20.f : 10.f);
        // Velocity after t is g x 0.5 x t; the fall is about half of that times t.
        EXPECT_NEAR(p->particles()[0].velocity.y, -9.81f * 0.5f * 61.f / 60.f, 1e-3f);
        EXPECT_NEAR(at.y, -0.5f * 9.81f * 0.5f * std::pow(61.f / 60.f, 2.f), 0.05f);
        rt::Destroy(g);
        engine.Step();
    }
}

// Drawn quads carry the size and colour over life at each particle's age.
TEST_F(ParticleTest, QuadsFollowSizeAndColourOverLife) {
    OneShot(3, 1.f);
    ps->startSize = {2.f, 2.f};
    ps->startColor = rt::Color(1, 0.5f, 1, 1);
    ps->sizeOverLifetime = {{0.f, 1.f}, {1.f, 0.f}};
    ps->colorOverLifetime = {{0.f, rt::Color(1, 1, 1, 1)}, {1.f, rt::Color(0, 1, 1, 0)}};
    ps->additive = true;
    go->SetActive(true);
    Frames(29);
    engine.Step();  // 30 frames: the burst was born in the first, so it is 29/60 s old
    const auto& quads = drawn.billboards;
    ASSERT_EQ(quads.size(), 3u);
    const float life = 29.f / 60.f;
    for (const rt::Billboard& q : quads) {
        EXPECT_NEAR(q.size.x, 2.f * (1.f - life), 1e-4f);
        EXPECT_NEAR(q.color.r, 1.f - life, 1e-4f);
        EXPECT_NEAR(q.color.g, 0.5f, 1e-4f);
        EXPECT_NEAR(q.color.a, 1.f - life, 1e-4f);
        EXPECT_TRUE(q.additive);
    }
}

// Deactivating the object stops and clears the system; activated again, it plays anew. A clone
// plays by itself and shares no particles with its original.
TEST_F(ParticleTest, ActivationAndClones) {
    OneShot(5, 10.f);
    go->SetActive(true);
    Frames(2);
    EXPECT_EQ(ps->particleCount(), 5);
    go->SetActive(false);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_EQ(ps->particleCount(), 0);
    go->SetActive(true);
    Frames(2);
    EXPECT_EQ(ps->particleCount(), 5);

    rt::GameObject* copy = rt::Instantiate(*go);
    auto* cp = copy->GetComponent<rt::ParticleSystem>();
    EXPECT_EQ(cp->particleCount(), 0);
    Frames(1);
    EXPECT_EQ(cp->particleCount(), 5);
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_EQ(engine.GetSystem<rt::ParticleSimulation>().count(), 2);
}

}  // namespace
