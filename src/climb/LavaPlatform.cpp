// Lava platforms: heat, fade and cool down.
#include "climb/LavaPlatform.h"

#include "climb/PlayerEntity.h"
#include "climb/RunRecap.h"
#include "runtime/render/Renderer.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"

#include <algorithm>

namespace {
// Runs a heat cycle: SetIsKiller(true) makes the platform hot at once, the tint then fades to red
// over LerpTime, and after HotTime the platform turns harmless and fades back. Both fades advance
// the same LerpTimer, so SetIsKiller stops the opposite fade before it starts its own. While hot,
// DoEvent hits the avatar instead of passing the event to BasicPlatform.
const bool registered = rt::RegisterComponent<LavaPlatform>("LavaPlatform")
                            .Base<BasicPlatform>()
                            .Field("IsKiller", &LavaPlatform::IsKiller)
                            .Field("LerpTime", &LavaPlatform::LerpTime)
                            .Field("HotTime", &LavaPlatform::HotTime)
                            .Method("SetIsKiller", &LavaPlatform::SetIsKiller)
                            .Done();
constexpr rt::Color kRed{1.f, 0.f, 0.f, 1.f};
}  // namespace

void LavaPlatform::Start() {
    mRenderer = gameObject().GetComponentInChildren<rt::Renderer>();
    // Read from the shared material: the renderer's own copy is made only when the lava heats.
    if (mRenderer) mColor = mRenderer->sharedMaterial ? mRenderer->sharedMaterial->color : rt::Material{}.color;
}

void LavaPlatform::DoEvent(rt::GameObject& player) {
    if (!IsKiller) {
        BasicPlatform::DoEvent(player);
        return;
    }
    if (auto* p = player.GetComponent<PlayerEntity>()) {
        RunRecap::NoteHit(RunRecap::Cause::Lava, *p);
        p->HitByAnObstacle();
    }
}

void LavaPlatform::SetIsKiller(bool toSet) {
    IsKiller = toSet;
    // Zero restarts the fade from its first colour, whatever tint the platform has at this moment.
    LerpTimer = 0.f;
    if (toSet) {
        StopSequence(disabling_);
        enabling_ = StartSequence(DoEnableLava());
    } else {
        StopSequence(enabling_);
        disabling_ = StartSequence(DoDisableLava());
    }
}

void LavaPlatform::Tint(float t, rt::Color from, rt::Color to) {
    if (!mRenderer) return;
    // The last step of a fade usually overshoots, so t is held to 1 and the fade ends exactly on
    // `to`: a timer of 1.02 with LerpTime 1 gives 1, not 1.02.
    t = std::clamp(t, 0.f, 1.f);
    mRenderer->material().color = rt::Color::FromVec4(from.ToVec4() + (to.ToVec4() - from.ToVec4()) * t);
}

rt::Co LavaPlatform::DoEnableLava() {
    // With LerpTime 0 the loop is skipped, which also avoids the division by it, and the cool-down
    // starts at once.
    while (LerpTimer < LerpTime) {
        LerpTimer += rt::Time::deltaTime();
        Tint(LerpTimer / LerpTime, mColor, kRed);
        auto next = rt::NextFrame();
        co_await next;
    }
    // Not tracked: a later heating or cooling leaves this cool-down running.
    StartSequence(DoCoolDown());
}

rt::Co LavaPlatform::DoCoolDown() {
    // The wait counts from the end of the fade to red, so a LerpTime of 1 and a HotTime of 3 keep
    // the platform hot for about 4 seconds.
    auto wait = rt::WaitSeconds(HotTime);
    co_await wait;
    IsKiller = false;
    SetIsKiller(false);
}

rt::Co LavaPlatform::DoDisableLava() {
    // The platform is already harmless while it still looks red here, since SetIsKiller cleared
    // the flag before this fade began.
    while (LerpTimer < LerpTime) {
        LerpTimer += rt::Time::deltaTime();
        Tint(LerpTimer / LerpTime, kRed, mColor);
        auto next = rt::NextFrame();
        co_await next;
    }
}
