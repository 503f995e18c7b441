// The final boss's entrance.
#include "bosses/FinalBossForeplay.h"

#include "core/NewAudioManager.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/tween/Shake.h"

namespace {
// Runs the boss's entrance as one timed sequence. Start plays the opening sound and launches the
// coroutine, which then handles the landing sound, the dragon and the camera shake in turn. Each
// reference is checked when it is needed, so an empty one skips its own step and the timing of the
// rest stays the same.
const bool registered = rt::RegisterComponent<FinalBossForeplay>("FinalBossForeplay")
                            .Field("TheCamera", &FinalBossForeplay::TheCamera)
                            .Field("TheDragon", &FinalBossForeplay::TheDragon)
                            .Field("SoundForeplay", &FinalBossForeplay::SoundForeplay)
                            .Field("Landing", &FinalBossForeplay::Landing)
                            .Field("Timer", &FinalBossForeplay::Timer)
                            .Done();
}

void FinalBossForeplay::Play(const rt::AudioClipPtr& clip) {
    if (clip) NewAudioManager::PlaySound(clip->name, &gameObject(), -1.f);
}

void FinalBossForeplay::Start() {
    Play(SoundForeplay);
    StartSequence(StartPlaying());
}

// With Timer at 5, the landing sound plays at 5 s, the dragon appears at 5.3 s and the camera
// shakes at 5.8 s.
rt::Co FinalBossForeplay::StartPlaying() {
    auto before = rt::WaitSeconds(static_cast<float>(Timer));
    co_await before;
    Play(Landing);
    auto thud = rt::WaitSeconds(0.3f);
    co_await thud;
    if (TheDragon) TheDragon->SetActive(true);
    auto settle = rt::WaitSeconds(0.5f);
    co_await settle;
    if (TheCamera) rt::Shake::Position(*TheCamera, glm::vec3(2.f), 1.f);
}
