// The autopilot's choice of platform and its steering.
#include "climb/Autopilot.h"

#include "climb/ControllerBase.h"
#include "climb/ControllerManager.h"
#include "climb/PlayerEntity.h"
#include "climb/PlayerHeightReader.h"
#include "climb/TowerControllerPC.h"
#include "core/Mediator.h"
#include "levels/LevelEndTrigger.h"
#include "runtime/input/Input.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/platform/Platform.h"
#include "runtime/platform/RunReport.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
const bool registered =
    rt::RegisterComponent<Autopilot>("Autopilot").Field("planFrames", &Autopilot::planFrames).Done();

// Bearing around the tower's axis, in degrees, matching a turn about +y.
float Bearing(glm::vec3 p, glm::vec3 axis) { return glm::degrees(std::atan2(p.x - axis.x, p.z - axis.z)); }

float Wrap180(float deg) {
    deg = std::fmod(deg + 180.f, 360.f);
    if (deg < 0.f) deg += 360.f;
    return deg - 180.f;
}
}  // namespace

rt::GameObject* Autopilot::ChooseTarget(const rt::GameObject& avatar, float vy, float gravity) {
    const float y = avatar.transform().position().y;
    const float apex = vy > 0.f && gravity > 0.f ? y + vy * vy / (2.f * gravity) : y;
    rt::GameObject* above = nullptr;
    rt::GameObject* below = nullptr;
    for (rt::GameObject* p : rt::GameObject::FindGameObjectsWithTag("Platform")) {
        const float py = p->transform().position().y;
        // Going up: the lowest platform that is real progress and still under the top of the jump.
        if (py > jumpBase_ + 0.5f && py < apex - 0.3f && (!above || py < above->transform().position().y)) above = p;
        // Coming down with nothing to reach: the highest one still below, to land again.
        if (py < y - 0.2f && (!below || py > below->transform().position().y)) below = p;
    }
    return above ? above : below;
}

void Autopilot::Update() {
    Mediator* m = Mediator::Instance();
    PlayerEntity* player = m ? m->Player.get() : nullptr;
    ControllerManager* cm = ControllerManager::Instance();
    ControllerBase* controller = cm ? cm->GetTowerController() : nullptr;
    if (!player || !controller) return;
    const rt::GameObject& avatar = player->gameObject();
    if (rt::Engine::Get().activeSceneName() != scene_) {
        scene_ = rt::Engine::Get().activeSceneName();
        started_ = died_ = false;
    }
    if (!started_) {
        started_ = true;
        startHeight_ = bestHeight_ = avatar.transform().position().y;
        jumpBase_ = startHeight_;
    }
    bestHeight_ = std::max(bestHeight_, PlayerHeightReader::PlayerMaxHeight());
    if (player->m_IsDead) died_ = true;
    auto* rb = avatar.GetComponent<rt::Rigidbody>();
    if (!rb || !avatar.activeInHierarchy()) return;

    const float vy = rb->velocity().y;
    // A new jump starts when the avatar turns from falling to rising.
    if (vy > 0.f && lastVy_ <= 0.f) jumpBase_ = avatar.transform().position().y;
    lastVy_ = vy;
    const float gravity = -rt::Physics::gravity().y;
    target_ = ChooseTarget(avatar, vy, gravity);

    float input = 0.f;
    if (target_) {
        const glm::vec3 axis = controller->transform().position();
        const float needed = Wrap180(Bearing(avatar.transform().position(), axis) - Bearing(target_->transform().position(), axis));
        // Aim for a speed that closes the gap over the plan, then ask for the change of speed it takes.
        const float desired = std::clamp(needed / std::max(planFrames, 1.f), -controller->LeftRightSpeedMax,
                                         controller->LeftRightSpeedMax);
        const float dt = std::max(rt::Time::deltaTime(), 1e-4f);
        const float change = desired - controller->CurrRotationSpeed;
        const bool sameWay = (controller->CurrRotationSpeed > 0.f) == (change > 0.f);
        const float factor = std::max(sameWay ? controller->LeftRightSpeedInc : controller->LeftRightSpeedDec, 1e-4f);
        input = change / (dt * factor);
        // Close enough and slow enough: let go, the speed decays on its own.
        if (std::abs(needed) < 1.f && std::abs(controller->CurrRotationSpeed) < 0.5f) input = 0.f;
    }
    Steer(input);
}

void Autopilot::Steer(float input) {
    if (rt::Platform::IsMobile()) {
        // Tilt: the phone controller reads the acceleration's x in g.
        rt::Input::SetAcceleration({std::clamp(input, -1.f, 1.f), 0.f, -1.f});
        return;
    }
    ControllerManager* cm = ControllerManager::Instance();
    auto* pc = cm ? dynamic_cast<TowerControllerPC*>(cm->GetTowerController()) : nullptr;
    if (!pc) return;
    const float w = static_cast<float>(rt::Screen::width());
    const float x = std::clamp(pc->playerPos.x + std::clamp(input, -0.5f, 0.5f) * w, 0.f, w - 1.f);
    rt::Input::SetMousePosition({x, rt::Screen::height() * 0.5f});
}

void Autopilot::Report() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", bestHeight_);
    rt::RunReport::Set("best_height", buf);
    std::snprintf(buf, sizeof buf, "%.1f", climbed());
    rt::RunReport::Set("climbed", buf);
    if (LevelEndTrigger::LevelComplete)
        rt::RunReport::SetOutcome("won");
    else if (died_)
        rt::RunReport::SetOutcome("died");
}
