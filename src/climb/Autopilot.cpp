// The autopilot's choice of platform and its steering.
#include "climb/Autopilot.h"

#include "climb/ControllerBase.h"
#include "climb/ControllerManager.h"
#include "climb/PlayerEntity.h"
#include "climb/PlayerHeightReader.h"
#include "climb/Steering.h"
#include "climb/TowerControllerPC.h"
#include "core/GameSettings.h"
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
    rt::RegisterComponent<Autopilot>("Autopilot").Done();

// Bearing around the tower's axis, in degrees, matching a turn about +y.
float Bearing(glm::vec3 p, glm::vec3 axis) { return glm::degrees(std::atan2(p.x - axis.x, p.z - axis.z)); }

float Wrap180(float deg) {
    deg = std::fmod(deg + 180.f, 360.f);
    if (deg < 0.f) deg += 360.f;
    return deg - 180.f;
}
}  // namespace

rt::GameObject* Autopilot::ChooseTarget(const rt::GameObject& avatar, float vy, float gravity,
                                        const ControllerBase& controller) {
    // Heights of the avatar's centre: it lands on a platform when its centre comes down to the
    // platform's height plus landingOffset_ (learned from its jumps).
    const glm::vec3 axis = controller.transform().position();
    const glm::vec3 at = avatar.transform().position();
    const float bearing = Bearing(at, axis);
    const float base = jumpBase_ - landingOffset_;
    const float topSpeed = controller.LeftRightSpeedMax;
    rt::GameObject* best = nullptr;
    float bestScore = -1e9f;
    rt::GameObject* closest = nullptr;  // when nothing is in reach: the least hopeless try
    float closestShort = 1e9f;
    rt::Engine::Get().FindAllWithTag("Platform", platforms_);
    for (rt::GameObject* p : platforms_) {
        const glm::vec3 pp = p->transform().position();
        const float frames = FramesUntilLanding(at.y, vy, gravity, pp.y + landingOffset_);
        if (frames < 0.f) continue;  // out of reach of this jump
        const float turn = std::abs(Wrap180(bearing - Bearing(pp, axis)));
        // A few frames go on getting the tower up to speed; the slab's width forgives a few degrees.
        const float reach = topSpeed * std::max(frames - 6.f, 0.f) + 10.f;
        if (turn > reach) {
            if (turn - reach < closestShort) {
                closest = p;
                closestShort = turn - reach;
            }
            continue;
        }
        // Progress first; among equals the nearer turn, and the one already chosen.
        float score = (pp.y > base + 0.5f ? 100.f + pp.y : pp.y) - turn * 0.02f;
        if (p == target_.get()) score += 0.5f;
        if (score > bestScore) {
            best = p;
            bestScore = score;
        }
    }
    return best ? best : closest;
}

float Autopilot::FramesUntilLanding(float y, float vy, float gravity, float landY) {
    // Coming down through landY: y + vy t - g t^2 / 2 = landY, the later root.
    if (gravity <= 0.f) return -1.f;
    const float disc = vy * vy + 2.f * gravity * (y - landY);
    if (disc < 0.f) return -1.f;
    const float t = (vy + std::sqrt(disc)) / gravity;
    return t > 0.f ? t * 60.f : -1.f;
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
    // A new jump starts when the avatar turns from falling to rising: note where, and how far above
    // the platform it was taken from the avatar's centre is at a landing.
    if (vy > 0.f && lastVy_ <= 0.f) {
        jumpBase_ = avatar.transform().position().y;
        float nearest = 1e9f;
        rt::Engine::Get().FindAllWithTag("Platform", platforms_);
        for (rt::GameObject* p : platforms_) {
            const float d = jumpBase_ - p->transform().position().y;
            if (d > 0.f && d < 3.f && d < nearest) nearest = d;
        }
        if (nearest < 3.f) landingOffset_ = nearest;
    }
    lastVy_ = vy;
    const float gravity = -rt::Physics::gravity().y;
    target_ = ChooseTarget(avatar, vy, gravity, *controller);

    float input = 0.f;
    if (target_) {
        const glm::vec3 axis = controller->transform().position();
        const glm::vec3 at = avatar.transform().position();
        const glm::vec3 tp = target_->transform().position();
        const float needed = Wrap180(Bearing(at, axis) - Bearing(tp, axis));
        const float frames = std::max(FramesUntilLanding(at.y, vy, gravity, tp.y + landingOffset_), 1.f);
        // Arrive a little before the landing, at a speed the controller can reach.
        float desired = needed / std::max(frames - 6.f, 1.f);
        if (std::abs(needed) < 2.f) desired = 0.f;
        desired = std::clamp(desired, -controller->LeftRightSpeedMax, controller->LeftRightSpeedMax);
        const float dt = std::max(rt::Time::deltaTime(), 1e-4f);
        const float speed = controller->CurrRotationSpeed;
        const float change = desired - speed;
        const bool sameWay = (speed > 0.f) == (change > 0.f);
        const float factor = std::max(sameWay ? controller->LeftRightSpeedInc : controller->LeftRightSpeedDec, 1e-4f);
        input = change / (dt * factor);
        // Inside the dead zone the speed decays; a player holds the mouse just off the avatar to keep it.
        const float hold = controller->LeeWayValue * 1.25f;
        if (std::abs(input) <= controller->LeeWayValue && std::abs(desired) > 0.1f) input = std::copysign(hold, desired);
    }
    Steer(input);
}

void Autopilot::Steer(float input) {
    if (rt::Platform::IsMobile()) {
        // Tilt: the phone controller reads the acceleration's x in g, through the player's settings.
        const float k = std::max(GameSettings::Get("tilt_sensitivity"), 0.1f);
        const float x = std::clamp(input, -1.f, 1.f) / k + GameSettings::Get("tilt_offset_x");
        rt::Input::SetAcceleration({x, GameSettings::Get("tilt_offset_y"), -1.f});
        return;
    }
    input /= std::max(Steering::MouseSensitivity(), 0.1f);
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
