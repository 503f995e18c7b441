// The head states.
#include "bosses/DragonHeadStates.h"

#include "bosses/Dragon.h"
#include "runtime/time/Time.h"

// Moves the head out, holds it there and draws it in, each state timing itself and then calling
// NextState. The head platform goes on as the head starts out and off as it starts back, so it
// stays on through the hold.
void DragonStickOutHead::Enter(Dragon* owner) {
    mTimer = 0.f;
    owner->CrossFade("neck_headout");
    owner->SetHeadPlatform(true);
}

void DragonStickOutHead::Execute(Dragon* owner) {
    owner->SetOwnAudio(false);
    mTimer += rt::Time::deltaTime();
    if (mTimer > owner->HeadLerpTime) owner->NextState();
}

void DragonHeadStuckOut::Enter(Dragon* owner) {
    // Built on entry because its length comes from the owner: a HeadStickOutTime of 5 less a
    // StateChangeTime of 1.5 holds for 3.5.
    mTimer = Timer(Timer::TimerType::Scalable, owner->HeadStickOutTime - owner->StateChangeTime);
    mTimer.activateTimer();
}

void DragonHeadStuckOut::Execute(Dragon* owner) {
    if (mTimer.checkTimer()) owner->NextState();
}

void DragonRetractHead::Enter(Dragon* owner) {
    mTimer = 0.f;
    owner->CrossFade("neck_bringin");
    owner->SetHeadPlatform(false);
}

void DragonRetractHead::Execute(Dragon* owner) {
    mTimer += rt::Time::deltaTime();
    if (mTimer > owner->HeadLerpTime) owner->NextState();
}
