// Breaking platforms.
#include "climb/BrokenPlatform.h"

#include "climb/PlayerEntity.h"
#include "core/NewAudioManager.h"
#include "runtime/anim/Animation.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Counts landings on top of the base jump and, once NumberOfJumps is reached, plays the clip and
// the sound, then waits for the clip to end before destroying the platform.
const bool registered = rt::RegisterComponent<BrokenPlatform>("BrokenPlatform")
                            .Base<BasicPlatform>()
                            .Field("NumberOfJumps", &BrokenPlatform::NumberOfJumps)
                            .Field("currNumJumps", &BrokenPlatform::currNumJumps)
                            .Field("BreakSound", &BrokenPlatform::BreakSound)
                            .Done();
}

void BrokenPlatform::DoEvent(rt::GameObject& player) {
    BasicPlatform::DoEvent(player);
    ++currNumJumps;
    // With NumberOfJumps at 3, landings one and two return here and the third breaks the platform;
    // the jump above is given on the breaking landing too.
    if (currNumJumps < NumberOfJumps) return;
    toeffect = gameObject().GetComponentInChildren<rt::Animation>();
    if (toeffect) toeffect->Play();
    NewAudioManager::PlaySound(BreakSound, &gameObject(), -1.f);
    StartSequence(WaitToDie());
}

rt::Co BrokenPlatform::WaitToDie() {
    for (;;) {
        // With no animation among the children this is false on the first pass, and the platform
        // goes without a wait.
        const bool playing = toeffect && toeffect->isPlaying();
        if (!playing) {
            rt::Destroy(&gameObject());
            co_return;
        }
        auto next = rt::NextFrame();
        co_await next;
    }
}
