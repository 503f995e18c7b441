// The autopilot's choice of platform and its steering.
#include "climb/Autopilot.h"

#include "climb/BrokenPlatform.h"
#include "climb/Coin.h"
#include "climb/ControllerBase.h"
#include "climb/ControllerManager.h"
#include "climb/DashControl.h"
#include "climb/LavaPlatform.h"
#include "climb/PlayerEntity.h"
#include "climb/PlayerHeightReader.h"
#include "climb/Steering.h"
#include "climb/TowerControllerPC.h"
#include "core/GameSettings.h"
#include "core/Mediator.h"
#include "levels/LevelEndTrigger.h"
#include "runtime/input/Input.h"
#include "runtime/physics/Collider.h"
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

constexpr float kMaxLandingOffset = 1.4f;

bool IsHot(const rt::GameObject& platform) {
    const auto* lava = platform.GetComponent<LavaPlatform>();
    return lava && lava->IsKiller;
}

// A breaking platform that has given its last jump: it is going, and no landing.
bool IsBreaking(const rt::GameObject& platform) {
    const auto* broken = platform.GetComponent<BrokenPlatform>();
    return broken && broken->currNumJumps >= broken->NumberOfJumps;
}

// Half the bearing width over which a platform's slab catches the avatar (15 degrees) with a margin
// for the steering's error, and how far below a slab the avatar's centre still touches it (the
// trigger's lower face and half the capsule).
constexpr float kCatchHalfWidth = 22.f;
constexpr float kSlabHalfWidth = 15.f;
constexpr float kCatchBelow = 1.2f;
// The rain's coins (drag 1.5 under gravity) and the avatar meet when their centres are this close
// in height (half the avatar's capsule and the coin's radius) and within this bearing.
constexpr float kCoinDrag = 1.5f;
constexpr float kCoinMeetHeight = 1.4f;
constexpr float kCoinMeetBearing = 3.f;
// How far below the height at which the level was won the avatar counts as under the roof's
// terrace (the roof is entered from below, its terrace a little higher).
constexpr float kBelowTheRoof = 1.5f;
}  // namespace

float Autopilot::Bearing(glm::vec3 p, glm::vec3 axis) { return glm::degrees(std::atan2(p.x - axis.x, p.z - axis.z)); }

float Autopilot::Wrap180(float deg) {
    deg = std::fmod(deg + 180.f, 360.f);
    if (deg < 0.f) deg += 360.f;
    return deg - 180.f;
}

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
    hot_.clear();
    for (rt::GameObject* p : platforms_)
        if (IsHot(*p)) hot_.push_back(p);
    rt::GameObject* risky = nullptr;  // with hot platforms about: the target that keeps clearest of them
    float riskyClearance = -1.f;
    const Mediator* m = Mediator::Instance();
    const float jumpSpeed = m && m->Player ? m->Player->JumpForce : 0.f;
    const float jumpRise = gravity > 0.f ? jumpSpeed * jumpSpeed / (2.f * gravity) : 0.f;
    for (rt::GameObject* p : platforms_) {
        if (IsHot(*p) || IsBreaking(*p) || p == missed_.get()) continue;
        const glm::vec3 pp = p->transform().position();
        const float frames = FramesUntilLanding(at.y, vy, gravity, pp.y + landingOffset_);
        if (frames < 0.f) continue;  // out of reach of this jump
        const float signedTurn = Wrap180(bearing - Bearing(pp, axis));
        const float turn = std::abs(signedTurn);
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
        if (!hot_.empty()) {
            const float clearance = HotClearance(signedTurn, pp.y, frames, at.y, vy, gravity, controller, bearing, jumpRise);
            if (clearance < kCatchHalfWidth) {
                if (clearance > riskyClearance) {
                    risky = p;
                    riskyClearance = clearance;
                }
                continue;
            }
        }
        if (score > bestScore) {
            best = p;
            bestScore = score;
        }
    }
    targetLifts_ = best && best->transform().position().y > base + 0.5f;
    if (best) return best;
    return risky ? risky : closest;
}

float Autopilot::HotClearance(float turn, float targetY, float frames, float y, float vy, float gravity,
                              const ControllerBase& controller, float bearing, float jumpRise) const {
    const glm::vec3 axis = controller.transform().position();
    const float dt = 1.f / 60.f;
    const int last = static_cast<int>(std::ceil(frames));
    // The turn frame by frame, as InputToward steers it and the controller follows: all platforms
    // turn alike, bringing the target under the avatar.
    turned_.assign(static_cast<size_t>(last) + 1, 0.f);
    float speed = controller.CurrRotationSpeed, done = 0.f;
    for (int f = 1; f <= last; ++f) {
        // The input set now takes effect in the next frame.
        if (f > 1) {
            const float desired = DesiredSpeed(turn - done, frames - static_cast<float>(f - 1), controller, dt);
            const float change = desired - speed;
            const float step = SpeedChangeLimit(controller, (speed > 0.f) == (change > 0.f), dt);
            speed += std::clamp(change, -step, step);
        }
        if (std::abs(speed) > 0.1f) done += speed;
        turned_[static_cast<size_t>(f)] = done;
    }
    float clearance = 360.f;
    for (const rt::GameObject* h : hot_) {
        const glm::vec3 hp = h->transform().position();
        if (hp.y < targetY - 0.3f) continue;  // the landing comes first
        const float offset0 = Wrap180(Bearing(hp, axis) - bearing);
        // Over the target, within the next jump from it, a hot slab is a trap: that jump comes
        // back down through it.
        if (hp.y - kCatchBelow < targetY + landingOffset_ + jumpRise)
            clearance = std::min(clearance, std::abs(offset0 + turn));
        for (int f = 1; f <= last; ++f) {
            const float t = static_cast<float>(f) * dt;
            // Platforms are live only while the avatar comes down; a slab catches it while its
            // centre is between the slab's landing height and the capsule's reach below the slab.
            if (vy - gravity * t >= 0.f) continue;
            const float cy = y + vy * t - 0.5f * gravity * t * t;
            if (cy > hp.y + landingOffset_ + 0.2f || cy < hp.y - kCatchBelow - 0.2f) continue;
            clearance = std::min(clearance, std::abs(offset0 + turned_[static_cast<size_t>(f)]));
        }
    }
    return clearance;
}

float Autopilot::DesiredSpeed(float needed, float frames, const ControllerBase& controller, float dt) {
    // Arrive a little before the landing, at a speed the controller can reach, and no faster than
    // it can brake to a stop in the turn that is left.
    if (std::abs(needed) < 2.f) return 0.f;
    const float desired = needed / std::max(frames - 6.f, 1.f);
    const float stoppable = std::sqrt(2.f * SpeedChangeLimit(controller, false, dt) * std::abs(needed));
    const float limit = std::min(controller.LeftRightSpeedMax, std::max(stoppable, 0.5f));
    return std::clamp(desired, -limit, limit);
}

float Autopilot::SpeedChangeLimit(const ControllerBase& controller, bool sameWay, float dt) {
    // The whole input range: half the screen's width either way of the mouse, a full g of tilt.
    const float input = rt::Platform::IsMobile() ? 1.f : 0.5f;
    return input * dt * (sameWay ? controller.LeftRightSpeedInc : controller.LeftRightSpeedDec);
}

bool Autopilot::ChooseRainCoin(const rt::GameObject& avatar, float vy, float gravity, const ControllerBase& controller,
                               Aim& aim) const {
    const Mediator* m = Mediator::Instance();
    if (!m || !m->Tower || gravity <= 0.f) return false;
    const glm::vec3 axis = controller.transform().position();
    const glm::vec3 at = avatar.transform().position();
    const float bearing = Bearing(at, axis);
    const float topSpeed = controller.LeftRightSpeedMax;
    const float bounceFrom = jumpBase_;  // the roof's landing height of the avatar's centre
    const float jumpSpeed = m->Player ? m->Player->JumpForce : 0.f;
    const float dt = 1.f / 60.f;
    float soonest = 1e9f;
    for (const rt::Transform* child : m->Tower->transform().children()) {
        const rt::GameObject& coinObject = child->gameObject();
        const Coin* coin = coinObject.GetComponent<Coin>();
        if (!coin || !coinObject.activeInHierarchy()) continue;
        const auto* collider = coinObject.GetComponent<rt::Collider>();
        const auto* body = coinObject.GetComponent<rt::Rigidbody>();
        if (!collider || !collider->enabled() || !body) continue;  // picked up already
        const glm::vec3 cp = coinObject.transform().position();
        const float needed = Wrap180(bearing - Bearing(cp, axis));
        // Step both down the next two seconds: the coin under gravity and drag, the avatar
        // bouncing on the roof; the first frame they are level is the chance.
        float cy = cp.y, cv = body->velocity().y, ay = at.y, av = vy;
        for (int f = 1; f <= 120; ++f) {
            cv = (cv - gravity * dt) / (1.f + kCoinDrag * dt);
            cy += cv * dt;
            av -= gravity * dt;
            ay += av * dt;
            if (av < 0.f && ay < bounceFrom && jumpSpeed > 0.f) {
                ay = bounceFrom;
                av = jumpSpeed;
            }
            if (std::abs(cy - ay) > kCoinMeetHeight) {
                if (cy < ay - kCoinMeetHeight) break;  // it has passed below
                continue;
            }
            const float frames = static_cast<float>(f);
            const float reach = topSpeed * std::max(frames - 6.f, 0.f) + kCoinMeetBearing;
            if (std::abs(needed) <= reach && frames < soonest) {
                soonest = frames;
                aim.needed = needed;
                aim.frames = frames;
            }
            break;
        }
    }
    return soonest < 1e9f;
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
        wonAt_ = -1.f;
        stuckJumps_ = 0;
        bestAtLastJump_ = -1e9f;
        dragonFight_.Reset();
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
        const glm::vec3 axis = controller->transform().position();
        const float bearing = Bearing(avatar.transform().position(), axis);
        rt::Engine::Get().FindAllWithTag("Platform", platforms_);
        for (rt::GameObject* p : platforms_) {
            // Only the slab under the avatar: another one just below at some other bearing would
            // teach a landing height that no landing has.
            const glm::vec3 pp = p->transform().position();
            if (std::abs(Wrap180(Bearing(pp, axis) - bearing)) > kSlabHalfWidth) continue;
            const float d = jumpBase_ - pp.y;
            if (d > 0.f && d < 3.f && d < nearest) nearest = d;
        }
        // A jump taken at the top of an arc, where the avatar only grazed a platform, sits higher
        // above it than a landing does: it teaches nothing about landings.
        if (nearest < 3.f) landingOffset_ = std::min(nearest, kMaxLandingOffset);
        // Came down below the platform this jump aimed at: the next jump tries another one, as a
        // player would, instead of missing the same one for ever.
        const float landedOn = jumpBase_ - landingOffset_;
        missed_ = aim_ && aim_->transform().position().y > landedOn + 0.5f ? aim_ : nullptr;
        aim_ = nullptr;
        // Bouncing in place under a gap no jump clears (planks used up above): a player drinks
        // the ascend potion.
        stuckJumps_ = bestHeight_ > bestAtLastJump_ + 0.5f ? 0 : stuckJumps_ + 1;
        bestAtLastJump_ = std::max(bestAtLastJump_, bestHeight_);
        if (stuckJumps_ >= kStuckJumps) {
            rt::Input::SetKey(rt::Key::S, true);
            drinking_ = true;
            stuckJumps_ = 0;
        }
    } else if (drinking_) {
        rt::Input::SetKey(rt::Key::S, false);
        drinking_ = false;
    }
    const bool atTop = vy <= 0.f && lastVy_ > 0.f;
    lastVy_ = vy;
    const float gravity = -rt::Physics::gravity().y;

    // A dragon to fight takes the place of the climb until it is dead.
    float fightInput = 0.f;
    if (!LevelEndTrigger::LevelComplete && dragonFight_.Steer(*player, *controller, jumpBase_, fightInput)) {
        Steer(fightInput);
        dragonFight_.ConsiderLightning(*player);
        return;
    }

    Aim aim;
    bool aiming = false;
    if (LevelEndTrigger::LevelComplete && wonAt_ < 0.f) wonAt_ = avatar.transform().position().y;
    // On the roof every landing is safe, so the rain's coins lead; a hit drops the avatar through
    // the terrace, and then the platforms under it are the way back.
    const bool onTheRoof = LevelEndTrigger::LevelComplete && !player->IsDoomed &&
                           avatar.transform().position().y > wonAt_ - kBelowTheRoof;
    if (onTheRoof) {
        target_.reset();
        aiming = ChooseRainCoin(avatar, vy, gravity, *controller, aim);
    } else {
        target_ = ChooseTarget(avatar, vy, gravity, *controller);
        if (target_) {
            const glm::vec3 axis = controller->transform().position();
            const glm::vec3 at = avatar.transform().position();
            const glm::vec3 tp = target_->transform().position();
            aim.needed = Wrap180(Bearing(at, axis) - Bearing(tp, axis));
            aim.frames = std::max(FramesUntilLanding(at.y, vy, gravity, tp.y + landingOffset_), 1.f);
            aiming = true;
        }
    }
    if (atTop) aim_ = target_;
    Steer(aiming ? InputToward(aim, *controller) : 0.f);
    if (!onTheRoof) ConsiderDash(*player, vy);
}

void Autopilot::ConsiderDash(const PlayerEntity& player, float vy) {
    const DashControl* dash = ControllerBase::playerDashAbility();
    if (dashHeld_) {
        ++dashHeldFrames_;
        if (dash && dash->IsActivated()) dashSeen_ = true;
        // A press shows in the next frame; one that started nothing soon lets go.
        const bool over = dashSeen_ ? !(dash && dash->IsActivated()) : dashHeldFrames_ > 3;
        if (over) PressDash(false);
        return;
    }
    if (!dash || vy >= 0.f || targetLifts_ || player.isDead() || player.IsGoingUp || !dash->CanDash()) return;
    PressDash(true);
}

void Autopilot::PressDash(bool down) {
    dashHeld_ = down;
    dashSeen_ = false;
    dashHeldFrames_ = 0;
    if (rt::Platform::IsMobile()) {
        // A touch in the dash area: the right-hand part of the screen, half way up.
        const glm::vec2 at(rt::Screen::width() * 0.8f, rt::Screen::height() * 0.5f);
        if (down)
            rt::Input::FingerDown(0, at);
        else
            rt::Input::FingerUp(0, at);
        return;
    }
    rt::Input::SetKey(rt::Key::Space, down);
}

float Autopilot::InputToward(const Aim& aim, const ControllerBase& controller) {
    const float dt = std::max(rt::Time::deltaTime(), 1e-4f);
    return InputForSpeed(DesiredSpeed(aim.needed, aim.frames, controller, dt), controller);
}

float Autopilot::InputForSpeed(float desired, const ControllerBase& controller) {
    const float dt = std::max(rt::Time::deltaTime(), 1e-4f);
    const float speed = controller.CurrRotationSpeed;
    const float change = desired - speed;
    const bool sameWay = (speed > 0.f) == (change > 0.f);
    const float factor = std::max(sameWay ? controller.LeftRightSpeedInc : controller.LeftRightSpeedDec, 1e-4f);
    float input = change / (dt * factor);
    // Inside the dead zone the speed decays; a player holds the mouse just off the avatar to keep it.
    const float hold = controller.LeeWayValue * 1.25f;
    if (std::abs(input) <= controller.LeeWayValue && std::abs(desired) > 0.1f) input = std::copysign(hold, desired);
    return input;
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
    // Its pointer is in the window wherever the real one may be.
    rt::Input::SetMouseInWindow(true);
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
