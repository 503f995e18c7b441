// MusicManager: the hand-over of music between scenes.
#include "core/MusicManager.h"

#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

rt::Ref<MusicManager> MusicManager::mInstance;

namespace {
const bool registered =
    rt::RegisterComponent<MusicManager>("MusicManager").Field("defaultMusic", &MusicManager::defaultMusic).Done();
}  // namespace

void MusicManager::Awake() {
    _source = rt::Ref<rt::AudioSource>(GetComponent<rt::AudioSource>());
    if (!_source) {
        // Without a source of its own there is nothing to hand over or to keep playing.
        rt::Log::Error("MusicManager on '" + gameObject().name + "' has no audio source");
        _source = rt::Ref<rt::AudioSource>(gameObject().AddComponent<rt::AudioSource>());
        _source->playOnAwake = false;
        _source->loop = true;
    }
    rt::AudioSource& mine = *_source;
    if (!mine.clip) mine.clip = defaultMusic;

    MusicManager* survivor = mInstance.get();
    if (survivor && survivor != this) {
        rt::AudioSource* playing = survivor->_source.get();
        if (playing) {
            if (!mine.clip) {
                playing->Stop();
            } else if (mine.clip != playing->clip) {
                playing->Stop();
                playing->clip = mine.clip;
                playing->Play();
                playing->loop = mine.loop;
            } else if (!playing->isPlaying()) {
                // The same clip plays on; after a silent scene it has to be started again.
                playing->Play();
            }
        }
        // This copy never sounds: its source may already have started on being enabled.
        mine.Stop();
        rt::Destroy(&gameObject());
        return;
    }
    mInstance = rt::Ref<MusicManager>(this);
    rt::DontDestroyOnLoad(&gameObject());
    if (!mine.isPlaying()) mine.Play();
}

MusicManager* MusicManager::Instance() { return mInstance.get(); }

void MusicManager::PlayNewMusic(rt::AudioClipPtr mus) {
    if (!_source) return;
    _source->Stop();
    _source->clip = std::move(mus);
    _source->Play();
}
