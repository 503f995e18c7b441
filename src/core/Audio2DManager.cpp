// Audio2DManager: the spaced refusal sound.
#include "core/Audio2DManager.h"

#include "core/NewAudioManager.h"

#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

// Holds the one instance behind the refusal sound. Awake claims the place or destroys its own
// object when another holds it, and Instance creates one on demand. PlayInvalidSound creates
// nothing and works without an instance too.
rt::Ref<Audio2DManager> Audio2DManager::mInstance;

namespace {
const bool registered = rt::RegisterComponent<Audio2DManager>("Audio2DManager")
                            .Field("invalidSound", &Audio2DManager::invalidSound)
                            .Field("invalidSoundTimer", &Audio2DManager::invalidSoundTimer)
                            .Done();
}  // namespace

void Audio2DManager::Awake() {
    if (mInstance && mInstance.get() != this) rt::Destroy(&gameObject());
    else mInstance = rt::Ref<Audio2DManager>(this);
    rt::DontDestroyOnLoad(&gameObject());
}

Audio2DManager* Audio2DManager::Instance() {
    if (!mInstance) {
        rt::GameObject* go = rt::GameObject::Create("Audio2DManager");
        mInstance = rt::Ref<Audio2DManager>(go->AddComponent<Audio2DManager>());
    }
    return mInstance.get();
}

void Audio2DManager::PlayInvalidSound() {
    Audio2DManager* self = mInstance.get();
    if (!self) {
        // The timer belongs to the instance, so sounds played on this path are not spaced out.
        NewAudioManager::PlaySound("Death", nullptr, -1.f);
        return;
    }
    if (!self->invalidSoundTimer.checkTimer()) return;
    // The effect is looked up by the clip's name, with "Death" standing in when no clip is set.
    NewAudioManager::PlaySound(self->invalidSound ? std::string_view(self->invalidSound->name) : "Death",
                               &self->gameObject(), -1.f);
    // Restarted only after a sound was played, so refused calls in between do not lengthen the
    // wait.
    self->invalidSoundTimer.activateTimer();
}
