// The flight states.
#include "bosses/DragonFlightStates.h"

#include "bosses/Dragon.h"
#include "runtime/random/Random.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Time.h"

#include <algorithm>

namespace {

// Elapsed over duration, held in 0..1; a duration of 0 is over at once.
float Progress(float elapsed, float duration) { return duration > 0.f ? std::clamp(elapsed / duration, 0.f, 1.f) : 1.f; }

glm::vec3 Mix(glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * t; }

// Without a LerpTo both ends of the flight are startingPos, so the dragon turns on the spot.
// LerpTo is read again on each call, so a marker that moves shifts the path during the flight.
glm::vec3 PointInTheAir(const Dragon& d) { return d.LerpTo ? d.LerpTo->transform().position() : d.startingPos; }

}  // namespace

void DragonGoUp::Enter(Dragon* owner) {
    mTime = 0.f;
    rt::Transform& t = owner->transform();
    // The dragon leaves its parent before flying, so that a turning parent no longer carries it;
    // DragonGoDown calls AttachToTower for the way back.
    t.SetParent(nullptr, true);
    startingRot = t.rotation();
    owner->CrossFade("flying_idle");
    owner->IsInAir = true;
}

void DragonGoUp::Execute(Dragon* owner) {
    owner->SetOwnAudio(true);
    rt::Transform& t = owner->transform();
    // Taken before this frame's time is added, so the first frame stands at startingPos. With a
    // LerpTime of 2, an mTime of 0.5 gives p = 0.25, a quarter of the way up.
    const float p = Progress(mTime, owner->LerpTime);
    t.SetPosition(Mix(owner->startingPos, PointInTheAir(*owner), p));
    t.SetRotation(glm::slerp(startingRot, owner->StartingRot, p));
    // The slerp may pass through tilted poses; only its heading is kept, so the dragon stays
    // upright while it climbs.
    t.SetEulerAngles({0.f, t.eulerAngles().y, 0.f});
    mTime += rt::Time::deltaTime();
    if (mTime >= owner->LerpTime) owner->NextState();
}

// The pitch is computed from the timer, not added to the current one, so it cannot drift. With p =
// 0 and RotationAmount = 20, a quarter of HeadLerpTime gives 5 going forward and 15 going
// backward.
void DragonRotateForward::Tilt(Dragon& owner, bool forward) {
    const float p = owner.StartingRot.x;
    const float t = Progress(mTimer, owner.HeadLerpTime);
    const float from = forward ? p : p + owner.RotationAmount;
    const float to = forward ? p + owner.RotationAmount : p;
    const float a = from + (to - from) * t;
    mTimer += rt::Time::deltaTime();
    rt::Transform& tr = owner.transform();
    const glm::vec3 e = tr.eulerAngles();
    tr.SetEulerAngles({a, e.y, e.z});
    if (owner.HeadLerpTime <= mTimer) owner.NextState();
}

void DragonRotateForward::Execute(Dragon* owner) { Tilt(*owner, true); }
// The inherited Enter resets mTimer, so the way back starts its own full HeadLerpTime.
void DragonRotateBackward::Execute(Dragon* owner) { Tilt(*owner, false); }

void DragonFlyAndShoot::Enter(Dragon* owner) {
    NumFireballsShot = 0;
    // The interval starts on entry, so the first fireball waits for it instead of leaving at once.
    owner->FireBallIntervalTimer.activateTimer();
    owner->SetHeadPlatform(false);
}

void DragonFlyAndShoot::Execute(Dragon* owner) {
    if (!owner->FireBallIntervalTimer.checkTimer()) return;
    owner->FireBallIntervalTimer.activateTimer();
    owner->ShootFireball();
    ++NumFireballsShot;
    // Counted after the shot, so at least one fireball leaves even when NumberOfFireBallsToShoot
    // is 0.
    if (NumFireballsShot >= owner->NumberOfFireBallsToShoot) owner->NextState();
}

void DragonGoDown::Enter(Dragon* owner) {
    mTime = 0.f;
    toSlerpTo = static_cast<float>(rt::Random::Range(-180, 180));
    toSlerpFrom = owner->transform().eulerAngles().y;
    owner->AttachToTower();
}

void DragonGoDown::Execute(Dragon* owner) {
    rt::Transform& t = owner->transform();
    const float p = Progress(mTime, owner->LerpTime);
    t.SetPosition(Mix(PointInTheAir(*owner), owner->startingPos, p));
    const float unclamped = owner->LerpTime > 0.f ? mTime / owner->LerpTime : 1.f;
    // toSlerpTo is an amount to turn by, not a heading to reach: from 30 with a turn of -90,
    // halfway gives 30 + 0.5 * -90 = -15.
    t.SetEulerAngles({0.f, toSlerpFrom + unclamped * toSlerpTo, 0.f});
    mTime += rt::Time::deltaTime();
    if (mTime >= owner->LerpTime) owner->NextState();
}

void DragonGoDown::Exit(Dragon* owner) {
    // Still in the air when the dragon is being killed: its death brings it down.
    owner->IsInAir = owner->IsDead;
    owner->CrossFade("ground_idle");
}

void DragonGoDownAndDie::Enter(Dragon* owner) {
    // The base resets mTime and attaches the dragon to the tower; the random turn it draws is not
    // used by this Execute. IsInAir is cleared on entry because this state's Exit does nothing.
    DragonGoDown::Enter(owner);
    owner->IsInAir = false;
}

void DragonGoDownAndDie::Execute(Dragon* owner) {
    rt::Transform& t = owner->transform();
    t.SetPosition(Mix(PointInTheAir(*owner), owner->startingPos, Progress(mTime, owner->LerpTime)));
    t.SetEulerAngles({0.f, t.eulerAngles().y, 0.f});
    // Time counts double here: a LerpTime of 2 is over after 1 second.
    mTime += 2.f * rt::Time::deltaTime();
    if (mTime >= owner->LerpTime) owner->CleanStateMachine();
}
