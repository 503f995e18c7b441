// The level-complete jingle.
#include "levels/LevelCompleteAudio.h"

#include "core/NewAudioManager.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Start plays the "LevelComplete" effect from this component's own object, with no other state or
// later step.
const bool registered = rt::RegisterComponent<LevelCompleteAudio>("LevelCompleteAudio").Done();
}

void LevelCompleteAudio::Start() { NewAudioManager::PlaySound("LevelComplete", &gameObject(), -1.f); }
