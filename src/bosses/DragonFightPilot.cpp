// The autopilot's dragon fight: a choice of tower speed that keeps clear of what burns and brings
// the head under the avatar, and the lightning.
#include "bosses/DragonFightPilot.h"

#include "abilities/AbilityCost.h"
#include "abilities/AttackAbility.h"
#include "bosses/Dragon.h"
#include "bosses/DragonHead.h"
#include "bosses/DragonHeadTarget.h"
#include "climb/Autopilot.h"
#include "climb/ControllerBase.h"
#include "climb/ControllerManager.h"
#include "climb/FallingObject.h"
#include "climb/PlayerEntity.h"
#include "core/Mediator.h"
#include "runtime/input/Input.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/platform/Platform.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/Engine.h"
#include "runtime/time/Time.h"

#include <algorithm>
#include <cmath>

namespace {

// The avatar's capsule reaches this far above and below its centre; what burns is this much
// larger, with a margin; and this much bearing on the avatar's circle is a miss.
constexpr float kAvatarHalfHeight = 0.95f;
constexpr float kLevelBand = 2.1f;
constexpr float kDanger = 10.f;
// The avatar's centre when it lands on the arena's courtyard.
constexpr float kCourtyardLanding = 1.4f;
// How far ahead the dodge looks, in frames.
constexpr int kHorizon = 50;
// Frames between two casts.
constexpr int kCastEvery = 90;
// The flame along the beam, sampled every unit.
constexpr int kBeamSamples = 6;

}  // namespace

void DragonFightPilot::Reset() {
    dragon_.reset();
    lookAgain_ = 0;
    if (attackPressed_) rt::Input::SetKey(rt::Key::A, false);
    attackPressed_ = false;
    sinceCast_ = 0;
}

Dragon* DragonFightPilot::FindDragon() {
    // The last dragon comes only after its entrance: looked for again now and then until found.
    if (!dragon_ && --lookAgain_ <= 0) {
        dragon_ = rt::Engine::Get().FindObjectOfType<Dragon>();
        lookAgain_ = 30;
    }
    return dragon_.get();
}

void DragonFightPilot::GatherHazards(const Dragon& dragon, const ControllerBase& controller, glm::vec3 avatar) {
    hazards_.clear();
    const glm::vec3 axis = controller.transform().position();
    const float bearing = Autopilot::Bearing(avatar, axis);
    // Fireballs and falling fire turn with the tower, whose children they are.
    for (const rt::Transform* child : controller.transform().children()) {
        const rt::GameObject& o = child->gameObject();
        if (!o.activeInHierarchy() || !o.GetComponent<FallingObject>()) continue;
        const auto* collider = o.GetComponent<rt::Collider>();
        if (!collider || !collider->enabled()) continue;
        const glm::vec3 p = o.transform().position();
        Hazard h;
        h.offset = Autopilot::Wrap180(Autopilot::Bearing(p, axis) - bearing);
        h.y = p.y;
        const auto* body = o.GetComponent<rt::Rigidbody>();
        h.vy = body ? body->velocity().y : 0.f;
        hazards_.push_back(h);
    }
    // The flame beam turns with the dragon, which walks round the tower besides.
    const rt::Collider* beam = dragon.FireBreathBeam.get();
    const auto* box = dynamic_cast<const rt::BoxCollider*>(beam);
    if (box && box->enabled() && box->gameObject().activeInHierarchy()) {
        const rt::Transform& t = box->transform();
        const float ownTurn = dragon.FlameThrowerRotateSpeed / 60.f;
        for (int i = 0; i < kBeamSamples; ++i) {
            const float along = (static_cast<float>(i) + 0.5f) / static_cast<float>(kBeamSamples) - 0.5f;
            const glm::vec3 p = t.TransformPoint(box->center + glm::vec3(0.f, 0.f, along * box->size.z));
            Hazard h;
            h.offset = Autopilot::Wrap180(Autopilot::Bearing(p, axis) - bearing);
            h.y = p.y;
            h.falls = false;
            h.ownTurn = ownTurn;
            hazards_.push_back(h);
        }
    }
}

float DragonFightPilot::Clearance(float speed, const ControllerBase& controller, float y, float vy, float floorY) const {
    if (hazards_.empty()) return 360.f;
    const float dt = 1.f / 60.f;
    const float gravity = -rt::Physics::gravity().y;
    const Mediator* m = Mediator::Instance();
    const float jump = m && m->Player ? m->Player->JumpForce : 0.f;
    float s = controller.CurrRotationSpeed, turned = 0.f, ay = y, av = vy;
    float clearance = 360.f;
    for (int f = 1; f <= kHorizon; ++f) {
        // The input set now shows in the next frame's speed.
        if (f > 1) {
            const float change = speed - s;
            const float step = Autopilot::SpeedChangeLimit(controller, (s > 0.f) == (change > 0.f), dt);
            s += std::clamp(change, -step, step);
        }
        if (std::abs(s) > 0.1f) turned += s;
        av -= gravity * dt;
        ay += av * dt;
        if (av < 0.f && ay < floorY && jump > 0.f) {
            ay = floorY;
            av = jump;
        }
        const float t = static_cast<float>(f) * dt;
        for (const Hazard& h : hazards_) {
            const float hy = h.falls ? h.y + h.vy * t - 0.5f * gravity * t * t : h.y;
            if (!h.column && std::abs(hy - ay) > kLevelBand) continue;
            clearance = std::min(clearance, std::abs(Autopilot::Wrap180(h.offset + turned + h.ownTurn * static_cast<float>(f))));
        }
    }
    return clearance;
}

bool DragonFightPilot::Steer(const PlayerEntity& player, const ControllerBase& controller, float jumpBase, float& input) {
    Dragon* dragon = FindDragon();
    if (!dragon || dragon->IsDead) return false;
    input = 0.f;
    const rt::Rigidbody* body = player.GetComponent<rt::Rigidbody>();
    if (!body || player.isDead()) return true;
    const glm::vec3 at = player.transform().position();
    const float vy = body->velocity().y;
    const float gravity = -rt::Physics::gravity().y;
    const float dt = std::max(rt::Time::deltaTime(), 1e-4f);
    const glm::vec3 axis = controller.transform().position();
    const float bearing = Autopilot::Bearing(at, axis);
    GatherHazards(*dragon, controller, at);

    // Where the tower should go: the head under the avatar when it comes down on it, or, with the
    // head in, under where it will come out. Either way round, should the short way be barred.
    float goal = 0.f, longWay = 0.f;
    bool haveGoal = false;
    const rt::GameObject* headObject = dragon->Head.get();
    const auto* head = headObject ? headObject->GetComponent<DragonHead>() : nullptr;
    const auto* headBox = headObject ? headObject->GetComponent<rt::BoxCollider>() : nullptr;
    if (headObject && !dragon->IsInAir) {
        const glm::vec3 centre = headBox ? headObject->transform().TransformPoint(headBox->center) : headObject->transform().position();
        const float needed = Autopilot::Wrap180(bearing - Autopilot::Bearing(centre, axis));
        float frames = 60.f;
        if (head && head->enabled()) {
            const float top = centre.y + (headBox ? 0.5f * headBox->size.y : 0.5f);
            frames = Autopilot::FramesUntilLanding(at.y, vy, gravity, top + kAvatarHalfHeight);
            if (frames < 0.f) {
                // Not on this jump: on the next, from where this one lands.
                const float down = Autopilot::FramesUntilLanding(at.y, vy, gravity, jumpBase);
                const float again = Autopilot::FramesUntilLanding(jumpBase, player.JumpForce, gravity, top + kAvatarHalfHeight);
                frames = std::max(down, 1.f) + std::max(again, 0.f);
            }
            frames = std::max(frames, 1.f);
        }
        goal = Autopilot::DesiredSpeed(needed, frames, controller, dt);
        longWay = Autopilot::DesiredSpeed(needed - std::copysign(360.f, needed), frames, controller, dt);
        haveGoal = true;
    }

    const float top = controller.LeftRightSpeedMax;
    float best = 0.f, bestScore = -1e9f;
    const auto consider = [&](float speed) {
        // Foreseen bouncing on the courtyard, the lowest a miss of the head or a ledge can fall.
        const float clearance = Clearance(speed, controller, at.y, vy, kCourtyardLanding);
        float score;
        if (clearance < kDanger)
            score = -1000.f + clearance;
        else if (haveGoal)
            score = -std::min(std::abs(speed - goal), std::abs(speed - longWay) + 0.5f);
        else
            score = -std::abs(speed - controller.CurrRotationSpeed) * 0.1f;
        if (score > bestScore) {
            bestScore = score;
            best = speed;
        }
    };
    if (haveGoal) {
        consider(goal);
        consider(longWay);
    }
    for (int k = -4; k <= 4; ++k) consider(top * static_cast<float>(k) / 4.f);
    input = Autopilot::InputForSpeed(best, controller);
    return true;
}

void DragonFightPilot::ConsiderLightning(const PlayerEntity& player) {
    const bool mobile = rt::Platform::IsMobile();
    const glm::vec2 attackArea(rt::Screen::width() * 0.2f, rt::Screen::height() * 0.5f);
    if (attackPressed_) {
        attackPressed_ = false;
        if (mobile)
            rt::Input::FingerUp(1, attackArea);
        else
            rt::Input::SetKey(rt::Key::A, false);
        return;
    }
    if (++sinceCast_ < kCastEvery) return;
    const ControllerManager* cm = ControllerManager::Instance();
    const AttackAbility* attack = cm ? cm->GetComponent<AttackAbility>() : nullptr;
    const Dragon* dragon = dragon_.get();
    if (!attack || !dragon || !dragon->Head || attack->numberOfLightningBolts < 1 || attack->deactivated) return;
    if (!attack->attackDuration.checkTimer() || !AbilityCost::Affordable(attack->attackPrice) || player.isDead()) return;
    const auto* target = dragon->Head->GetComponentInChildren<DragonHeadTarget>();
    if (!target || target->hitPoints <= 0 || target->GetDistance() > attack->attackRange) return;
    attackPressed_ = true;
    sinceCast_ = 0;
    if (mobile)
        rt::Input::FingerDown(1, attackArea);
    else
        rt::Input::SetKey(rt::Key::A, true);
}
