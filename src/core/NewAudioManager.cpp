// NewAudioManager: registration of the effect list, playing on emitters, loops by name.
#include "core/NewAudioManager.h"

#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

#include <string>

// Turns the authored effect list into a lookup by name and plays each effect through the one audio
// source of its emitter. The static calls forward to the registered manager, which Awake sets, and
// do nothing before that. Looping effects are also remembered by name with their source, so that a
// later stop can find them.
rt::Ref<NewAudioManager> NewAudioManager::Instance;

namespace {
const bool registered =
    rt::RegisterComponent<NewAudioManager>("NewAudioManager").Field("sfx", &NewAudioManager::sfx).Done();
}  // namespace

void NewAudioManager::Awake() {
    if (!Instance) {
        Instance = rt::Ref<NewAudioManager>(this);
    } else if (Instance.get() != this) {
        rt::Destroy(&gameObject());
    }
    rt::DontDestroyOnLoad(&gameObject());
    for (const AudioFile& file : sfx) {
        if (!file.audioClip) {
            rt::Log::Error("NewAudioManager on '" + gameObject().name + "': an effect entry has no clip; skipped");
            continue;
        }
        // emplace keeps the entry already there, so of two effects with one name the first in the
        // list wins.
        if (!sfxDictionary.emplace(file.name(), file).second)
            rt::Log::Error("NewAudioManager on '" + gameObject().name + "': the effect '" + file.name() +
                           "' is listed twice; the later entry is not registered");
    }
}

void NewAudioManager::PlaySound(std::string_view name, rt::GameObject* emitter, float volume) {
    if (NewAudioManager* manager = Instance.get()) manager->PlaySFX(name, emitter, volume);
}

void NewAudioManager::StopSound(std::string_view name) {
    if (NewAudioManager* manager = Instance.get()) manager->StopSFX(name);
}

void NewAudioManager::PlaySFX(std::string_view name, rt::GameObject* emitter, float volume) {
    auto found = sfxDictionary.find(name);
    if (found == sfxDictionary.end()) {
        rt::Log::Error("Sound not in SFX Dictionary: " + std::string(name));
        return;
    }
    const AudioFile& file = found->second;
    rt::GameObject* target = emitter ? emitter : &gameObject();
    rt::AudioSource* source = target->GetComponent<rt::AudioSource>();
    if (!source) {
        source = target->AddComponent<rt::AudioSource>();
        source->playOnAwake = false;
    }
    source->SetEnabled(true);
    // Loops are tracked by name, not by emitter: while the remembered source exists, a second
    // request returns here, even from another object, and leaves volume and clip untouched.
    if (file.isLoop) {
        auto loop = loopDictionary.find(name);
        if (loop != loopDictionary.end()) {
            // A loop whose source went with its object is no longer playing: start it afresh.
            if (loop->second) return;
            loopDictionary.erase(loop);
        }
        loopDictionary.emplace(std::string(name), rt::Ref<rt::AudioSource>(source));
    }
    source->playOnAwake = false;
    // All settings are written on each play because effects share the emitter's source and the
    // previous one left its own values there.
    source->clip = file.audioClip;
    // Exactly -1 picks the registered volume; 0 is taken as given and plays silently.
    source->volume = volume == -1.f ? file.volume : volume;
    source->outputAudioMixerGroup = file.audioMixerGroup;
    source->loop = file.isLoop;
    source->pitch = file.pitch;
    source->panStereo = file.stereoPan;
    source->spatialBlend = file.spatialBlend;
    source->spread = file.spread;
    source->Play();
    // An unknown name or a loop already tracked has returned earlier, so listeners hear of actual
    // starts.
    if (OnPlayed) OnPlayed(name);
}

void NewAudioManager::StopSFX(std::string_view name) {
    auto loop = loopDictionary.find(name);
    if (loop == loopDictionary.end()) return;
    // The emitter's one source may since carry another effect; only the loop itself is stopped.
    if (rt::AudioSource* source = loop->second.get()) {
        auto file = sfxDictionary.find(name);
        if (file != sfxDictionary.end() && source->clip == file->second.audioClip) source->Stop();
    }
    // Dropped even when the source now carries another clip; otherwise the next PlaySFX of this
    // loop would take it for running and return.
    loopDictionary.erase(loop);
}
