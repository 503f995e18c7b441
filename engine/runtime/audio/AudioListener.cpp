// AudioListener: registers with the audio system while enabled.
#include "runtime/audio/AudioListener.h"

#include "runtime/audio/AudioSystem.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"

namespace rt {
namespace {
// Registers the listener component by name at static initialisation and keeps the audio system's
// list of listeners in step with which of them are enabled.
const bool registered = RegisterComponent<AudioListener>("AudioListener").Done();
}

void AudioListener::OnEnable() { Engine::Get().GetSystem<AudioSystem>().AddListener(this); }

void AudioListener::OnDisable() {
    if (auto* audio = Engine::Get().FindSystem<AudioSystem>()) audio->RemoveListener(this);
}

}  // namespace rt
