// A sound as an object starts.
#include "climb/SoundOnStart.h"

#include "core/NewAudioManager.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Plays the named effect once from its object's Start, and stays silent when the scene leaves the
// name empty.
const bool registered = rt::RegisterComponent<SoundOnStart>("SoundOnStart").Field("Sound", &SoundOnStart::Sound).Done();
}

void SoundOnStart::Start() {
    if (!Sound.empty()) NewAudioManager::PlaySound(Sound, &gameObject(), -1.f);
}
