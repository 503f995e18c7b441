// Small scene builders shared by the physics tests: objects with colliders and bodies, and a
// component that records the trigger calls it receives.
#pragma once

#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/CapsuleCollider.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/PhysicsSystem.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/physics/SphereCollider.h"
#include "runtime/scene/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace physics_test {

// Records "<receiver> enter|exit <other collider's object>".
class TriggerLog : public rt::Component {
public:
    std::vector<std::string>* out = nullptr;
    void OnTriggerEnter(rt::Collider& other) override { Add("enter", other); }
    void OnTriggerExit(rt::Collider& other) override { Add("exit", other); }

private:
    void Add(const char* what, rt::Collider& other) {
        if (out) out->push_back(gameObject().name + " " + what + " " + other.gameObject().name);
    }
};

// Counts physics steps (components' FixedUpdate runs once per step, before the world's).
class StepCounter : public rt::Component {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

enum class BodyKind { None, Kinematic, Dynamic };

inline const char* Name(BodyKind k) {
    switch (k) {
        case BodyKind::None: return "none";
        case BodyKind::Kinematic: return "kinematic";
        case BodyKind::Dynamic: return "dynamic";
    }
    return "?";
}

inline int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// An object with a box collider of edge `size` and, optionally, a rigid body without gravity.
inline rt::GameObject* MakeBox(const std::string& name, glm::vec3 pos, BodyKind body, bool trigger,
                               std::vector<std::string>* log, glm::vec3 size = glm::vec3(1.f),
                               rt::Transform* parent = nullptr) {
    rt::GameObject* go = rt::GameObject::Create(name, parent);
    go->transform().SetPosition(pos);
    if (body != BodyKind::None) {
        auto* rb = go->AddComponent<rt::Rigidbody>();
        rb->useGravity = false;
        rb->isKinematic = body == BodyKind::Kinematic;
    }
    auto* box = go->AddComponent<rt::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    if (log) go->AddComponent<TriggerLog>()->out = log;
    return go;
}

inline rt::GameObject* MakeSphere(const std::string& name, glm::vec3 pos, BodyKind body, bool trigger, float radius,
                                  std::vector<std::string>* log) {
    rt::GameObject* go = rt::GameObject::Create(name);
    go->transform().SetPosition(pos);
    if (body != BodyKind::None) {
        auto* rb = go->AddComponent<rt::Rigidbody>();
        rb->useGravity = false;
        rb->isKinematic = body == BodyKind::Kinematic;
    }
    auto* s = go->AddComponent<rt::SphereCollider>();
    s->radius = radius;
    s->isTrigger = trigger;
    if (log) go->AddComponent<TriggerLog>()->out = log;
    return go;
}

// A fresh world per test.
class PhysicsTest : public ::testing::Test {
protected:
    rt::Engine engine;
    std::vector<std::string> log;

    rt::PhysicsSystem& physics() { return engine.GetSystem<rt::PhysicsSystem>(); }
    // Steps `frames` frames and returns how many physics steps they held.
    int StepCounted(int frames) {
        if (!counter) counter = rt::GameObject::Create("StepCounter")->AddComponent<StepCounter>();
        const int before = counter->steps;
        engine.StepFrames(frames);
        return counter->steps - before;
    }
    StepCounter* counter = nullptr;
};

}  // namespace physics_test
