// Rigid bodies: velocity changes, forces over a step, gravity, kinematic bodies, constraints,
// bodies under a turning parent, solid contact, and bodies coming and going with their objects.
#include "PhysicsTestKit.h"

#include "runtime/time/Time.h"

#include <glm/gtc/quaternion.hpp>

namespace physics_test {
namespace {

rt::Rigidbody* MakeBody(const std::string& name, glm::vec3 pos, float mass, bool gravity) {
    rt::GameObject* go = rt::GameObject::Create(name);
    go->transform().SetPosition(pos);
    auto* rb = go->AddComponent<rt::Rigidbody>();
    rb->mass = mass;
    rb->useGravity = gravity;
    go->AddComponent<rt::CapsuleCollider>();
    return rb;
}

// Applies a force in every physics step, as a component's FixedUpdate does.
class Pusher : public rt::Component {
public:
    glm::vec3 force{0.f};
    rt::ForceMode mode = rt::ForceMode::Force;
    void FixedUpdate() override { GetComponent<rt::Rigidbody>()->AddForce(force, mode); }
};

// Velocity changes act at once and ignore mass; impulses divide by it. Before and after the body
// has entered the world (its first step).
TEST_F(PhysicsTest, VelocityChangesActAtOnce) {
    struct Case {
        float mass;
        rt::ForceMode mode;
        bool stepFirst;
        float expectedY;
    };
    const Case cases[] = {
        {1.f, rt::ForceMode::VelocityChange, true, 500.f},  {25.f, rt::ForceMode::VelocityChange, true, 500.f},
        {25.f, rt::ForceMode::VelocityChange, false, 500.f}, {2.f, rt::ForceMode::Impulse, true, 250.f},
        {0.5f, rt::ForceMode::Impulse, false, 1000.f},
    };
    float x = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE("mass " + std::to_string(c.mass));
        rt::Rigidbody* rb = MakeBody("Avatar", {x, 0, 0}, c.mass, true);
        if (c.stepFirst) engine.StepFrames(3);
        rb->SetVelocity({3.f, -7.f, 0.f});
        // The jump: keep the horizontal speed, zero the vertical, then add the change straight up.
        glm::vec3 v = rb->velocity();
        rb->SetVelocity({v.x, 0.f, v.z});
        rb->AddForce({0.f, 500.f, 0.f}, c.mode);
        EXPECT_EQ(rb->velocity(), glm::vec3(3.f, c.expectedY, 0.f));
        x += 10.f;
    }
}

// A continuous force acts over a step: the velocity grows by force x step / mass per step (and an
// acceleration by acceleration x step whatever the mass). Gravity is off to see the force alone.
TEST_F(PhysicsTest, ContinuousForcesActOverTheStep) {
    struct Case {
        rt::ForceMode mode;
        float mass;
        float perStep;  // expected growth of the vertical speed per step
    };
    const Case cases[] = {{rt::ForceMode::Force, 1.f, 3.f * 0.02f},
                          {rt::ForceMode::Force, 4.f, 3.f * 0.02f / 4.f},
                          {rt::ForceMode::Acceleration, 4.f, 3.f * 0.02f}};
    float x = 0.f;
    for (const Case& c : cases) {
        rt::Rigidbody* rb = MakeBody("B", {x, 0, 0}, c.mass, false);
        auto* p = rb->gameObject().AddComponent<Pusher>();
        p->force = {0, 3, 0};
        p->mode = c.mode;
        x += 10.f;
    }
    const int steps = StepCounted(5);
    ASSERT_GE(steps, 3);
    const auto bodies = engine.FindObjectsOfType<rt::Rigidbody>();
    ASSERT_EQ(bodies.size(), std::size(cases));
    for (rt::Rigidbody* rb : bodies) {
        const size_t i = static_cast<size_t>(rb->transform().position().x / 10.f + 0.5f);
        SCOPED_TRACE(i);
        EXPECT_NEAR(rb->velocity().y, steps * cases[i].perStep, 1e-5f);
        EXPECT_EQ(rb->velocity().x, 0.f);
    }
}

// A force added outside the physics step (in a frame without a step) still acts over the next one,
// and only that one.
TEST_F(PhysicsTest, AForceActsForOneStep) {
    rt::Rigidbody* rb = MakeBody("B", {0, 0, 0}, 2.f, false);
    engine.StepFrames(3);
    rb->AddForce({10, 0, 0});
    engine.StepFrames(5);
    EXPECT_NEAR(rb->velocity().x, 10.f * 0.02f / 2.f, 1e-6f);
}

// Gravity: on, the body falls at the world's gravity; switched off, it keeps its speed; a changed
// world gravity applies to every body using it.
TEST_F(PhysicsTest, GravityIsASwitchAndAWorldSetting) {
    rt::Rigidbody* falling = MakeBody("Falling", {0, 0, 0}, 1.f, true);
    rt::Rigidbody* floating = MakeBody("Floating", {10, 0, 0}, 1.f, false);
    engine.StepSeconds(1.f);  // 50 steps
    EXPECT_NEAR(falling->velocity().y, -9.81f, 1e-3f);
    EXPECT_LT(falling->transform().position().y, -4.5f);
    EXPECT_EQ(floating->velocity(), glm::vec3(0.f));
    EXPECT_EQ(floating->transform().position(), glm::vec3(10, 0, 0));

    falling->useGravity = false;
    const float speed = falling->velocity().y;
    engine.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(falling->velocity().y, speed);

    floating->useGravity = true;
    rt::Physics::SetGravity({0, -2, 0});
    engine.StepSeconds(1.f);
    EXPECT_NEAR(floating->velocity().y, -2.f, 1e-3f);
    EXPECT_FLOAT_EQ(falling->velocity().y, speed) << "a body with gravity off ignores the world's";
}

// Drag divides the velocity by (1 + drag x step) each step.
TEST_F(PhysicsTest, DragSlowsByTheStep) {
    rt::Rigidbody* rb = MakeBody("B", {0, 0, 0}, 1.f, false);
    rb->drag = 2.f;
    rb->SetVelocity({10, 0, 0});
    const int steps = StepCounted(5);
    EXPECT_NEAR(rb->velocity().x, 10.f / std::pow(1.f + 2.f * 0.02f, static_cast<float>(steps)), 1e-4f);
}

// Kinematic bodies follow their transforms and ignore gravity and forces; switched back to dynamic,
// they take the velocity set meanwhile.
TEST_F(PhysicsTest, KinematicBodiesFollowTheirTransforms) {
    rt::Rigidbody* rb = MakeBody("Avatar", {0, 0, 0}, 1.f, true);
    rb->isKinematic = true;
    rb->useGravity = false;
    engine.StepFrames(10);
    EXPECT_EQ(rb->transform().position(), glm::vec3(0.f));
    rb->AddForce({0, 100, 0}, rt::ForceMode::VelocityChange);
    EXPECT_EQ(rb->velocity(), glm::vec3(0.f));

    // Glide it into a trigger by its transform: kinematic bodies count for triggers.
    MakeBox("Spawn", {0, 5, 0}, BodyKind::None, true, &log);
    rb->gameObject().AddComponent<TriggerLog>()->out = &log;
    for (int i = 1; i <= 30; ++i) {
        rb->transform().SetPosition({0, 5.f * i / 30.f, 0});
        engine.Step();
    }
    EXPECT_EQ(Count(log, "Avatar enter Spawn"), 1);
    engine.StepFrames(10);
    EXPECT_EQ(rb->transform().position(), glm::vec3(0, 5, 0));

    rb->isKinematic = false;
    rb->useGravity = true;
    rb->SetVelocity({0, 2, 0});
    EXPECT_EQ(rb->velocity(), glm::vec3(0, 2, 0));
    const int steps = StepCounted(5);
    EXPECT_NEAR(rb->velocity().y, 2.f - steps * 9.81f * 0.02f, 1e-4f);
    EXPECT_GT(rb->transform().position().y, 5.f);
}

// Constraints: frozen axes neither move nor keep velocity; frozen rotation keeps the body upright.
TEST_F(PhysicsTest, ConstraintsFreezeAxes) {
    rt::Rigidbody* rb = MakeBody("Avatar", {0, 0, 0}, 1.f, true);
    rb->constraints = rt::RigidbodyConstraints::FreezeRotation | rt::RigidbodyConstraints::FreezePositionZ;
    rb->SetVelocity({1, 0, 5});
    EXPECT_EQ(rb->velocity(), glm::vec3(1, 0, 0));
    rb->SetAngularVelocity({3, 3, 3});
    engine.StepFrames(30);
    EXPECT_EQ(rb->transform().position().z, 0.f);
    EXPECT_EQ(rb->transform().rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_GT(rb->transform().position().x, 0.4f);

    rt::Rigidbody* free = MakeBody("Free", {10, 0, 0}, 1.f, false);
    free->SetAngularVelocity({0, 3, 0});
    engine.StepFrames(30);
    EXPECT_GT(std::abs(free->transform().eulerAngles().y - 0.f), 10.f) << "an unconstrained body turns";
}

// A dynamic body under a turning parent turns with it while it falls, as dropped coins do.
TEST_F(PhysicsTest, BodyUnderATurningParentTurnsWithIt) {
    rt::GameObject* tower = rt::GameObject::Create("Tower");
    rt::GameObject* coin = rt::GameObject::Create("Coin", &tower->transform());
    coin->transform().SetLocalPosition({0, 10, 12});
    auto* rb = coin->AddComponent<rt::Rigidbody>();
    coin->AddComponent<rt::SphereCollider>()->isTrigger = true;
    engine.StepFrames(2);
    for (int i = 0; i < 60; ++i) {
        tower->transform().Rotate(glm::vec3(0, 1, 0), 1.5f);  // 90 degrees over the second
        engine.Step();
    }
    const glm::vec3 p = coin->transform().position();
    EXPECT_NEAR(p.x, 12.f, 1e-2f);  // +z turned toward +x
    EXPECT_NEAR(p.z, 0.f, 1e-2f);
    EXPECT_LT(p.y, 10.f - 4.f);
    EXPECT_LT(rb->velocity().y, -9.f);
    EXPECT_NEAR(rb->velocity().x, 0.f, 1e-4f) << "the turn moves it, it gives it no speed";

    // Resting on a platform (gravity off, velocity zero) it keeps its place on the tower.
    rb->useGravity = false;
    rb->SetVelocity({0, 0, 0});
    const glm::vec3 local = coin->transform().localPosition();
    for (int i = 0; i < 30; ++i) {
        tower->transform().Rotate(glm::vec3(0, 1, 0), 3.f);
        engine.Step();
    }
    EXPECT_LT(glm::length(coin->transform().localPosition() - local), 1e-3f);
}

// Solid volumes hold dynamic bodies up: a ball dropped on a floor rests on it, also on a floor that
// is a child of another object and on a kinematic platform.
TEST_F(PhysicsTest, DynamicBodiesRestOnSolidVolumes) {
    struct Case {
        BodyKind floorBody;
        bool underParent;
    };
    const Case cases[] = {{BodyKind::None, false}, {BodyKind::None, true}, {BodyKind::Kinematic, false}};
    float x = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.floorBody) * 10 + c.underParent);
        rt::Transform* parent = nullptr;
        if (c.underParent) {
            parent = &rt::GameObject::Create("Base")->transform();
            parent->SetPosition({x, -1, 0});
        }
        rt::GameObject* floor = MakeBox("Floor", {x, 0, 0}, c.floorBody, false, nullptr, {4, 1, 4}, parent);
        floor->transform().SetPosition({x, 0, 0});
        rt::GameObject* ball = rt::GameObject::Create("Ball");
        ball->transform().SetPosition({x, 3, 0});
        ball->AddComponent<rt::Rigidbody>();
        ball->AddComponent<rt::SphereCollider>()->radius = 0.5f;
        engine.StepSeconds(3.f);
        EXPECT_NEAR(ball->transform().position().y, 1.f, 0.05f);
        EXPECT_NEAR(ball->GetComponent<rt::Rigidbody>()->velocity().y, 0.f, 0.2f);
        x += 20.f;
    }
}

// Bodies and colliders come and go with activation and destruction; a body keeps its velocity
// across a deactivation.
TEST_F(PhysicsTest, BodiesComeAndGoWithTheirObjects) {
    rt::Rigidbody* rb = MakeBody("B", {0, 0, 0}, 1.f, false);
    rt::GameObject* go = &rb->gameObject();
    engine.Step();
    EXPECT_EQ(physics().bodyCount(), 1);
    EXPECT_EQ(physics().colliderCount(), 1);
    rb->SetVelocity({0, 0, 1});
    go->SetActive(false);
    EXPECT_EQ(physics().bodyCount(), 0);
    EXPECT_EQ(physics().colliderCount(), 0);
    engine.StepFrames(10);
    EXPECT_EQ(go->transform().position(), glm::vec3(0.f));
    go->SetActive(true);
    const int steps = StepCounted(5);
    EXPECT_EQ(physics().bodyCount(), 1);
    EXPECT_NEAR(go->transform().position().z, 0.02f * steps, 1e-5f);
    rt::Destroy(go);
    engine.Step();
    EXPECT_EQ(physics().bodyCount(), 0);
    EXPECT_EQ(physics().colliderCount(), 0);
}

// Removing a body hands its colliders to the next body up, or makes them static.
TEST_F(PhysicsTest, CollidersFollowTheNearestBody) {
    rt::GameObject* outer = MakeBox("Outer", {0, 0, 0}, BodyKind::Kinematic, false, nullptr);
    rt::GameObject* inner = MakeBox("Inner", {0, 0, 0}, BodyKind::Kinematic, false, nullptr, glm::vec3(1.f), &outer->transform());
    rt::GameObject* leaf = rt::GameObject::Create("Leaf", &inner->transform());
    auto* leafBox = leaf->AddComponent<rt::BoxCollider>();
    engine.StepFrames(2);
    EXPECT_EQ(leafBox->attachedRigidbody(), inner->GetComponent<rt::Rigidbody>());
    rt::Destroy(inner->GetComponent<rt::Rigidbody>());
    engine.StepFrames(2);
    EXPECT_EQ(leafBox->attachedRigidbody(), outer->GetComponent<rt::Rigidbody>());
    leaf->transform().SetParent(nullptr);
    engine.StepFrames(2);
    EXPECT_EQ(leafBox->attachedRigidbody(), nullptr);

    // A static trigger now: a kinematic body entering it still reports.
    leafBox->isTrigger = true;
    leaf->AddComponent<TriggerLog>()->out = &log;
    MakeBox("Visitor", {5, 0, 0}, BodyKind::Kinematic, false, &log)->transform().SetPosition({0.2f, 0, 0});
    engine.StepFrames(2);
    EXPECT_EQ(Count(log, "Leaf enter Visitor"), 1);
}

// A rigid body added to an object whose collider is already in the world takes that collider over:
// the object falls, and its trigger now reports against static volumes.
TEST_F(PhysicsTest, ABodyAddedLaterTakesOverTheCollider) {
    rt::GameObject* coin = MakeSphere("Coin", {0, 3, 0}, BodyKind::None, true, 0.25f, &log);
    MakeBox("Platform", {0, 0, 0}, BodyKind::None, false, &log, {4, 0.5f, 4});
    engine.StepFrames(10);
    EXPECT_TRUE(log.empty()) << "two volumes without a body do not report";
    auto* rb = coin->AddComponent<rt::Rigidbody>();
    engine.StepFrames(60);
    EXPECT_EQ(Count(log, "Coin enter Platform"), 1);
    EXPECT_EQ(coin->GetComponent<rt::SphereCollider>()->attachedRigidbody(), rb);
    EXPECT_LT(coin->transform().position().y, 0.f) << "a trigger falls through";
}

}  // namespace
}  // namespace physics_test
