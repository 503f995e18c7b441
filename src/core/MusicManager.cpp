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
        if (rt::AudioSource* playing = survivor->_source.get()) {
            if (!mine.clip) {
                playing->Stop(kCrossFadeSeconds);
            } else if (mine.clip != playing->clip) {
                survivor->CrossFadeTo(mine.clip);
                playing->loop = mine.loop;
            } else {
                // The same clip plays on; after a silent scene it has to be started again.
                if (!playing->isPlaying()) playing->Play();
                playing->FadeTo(1.f, kFadeInSeconds);
            }
        }
        // This copy never sounds: its source may already have started on being enabled.
        mine.Stop();
        rt::Destroy(&gameObject());
        return;
    }
    mInstance = rt::Ref<MusicManager>(this);
    rt::DontDestroyOnLoad(&gameObject());
    // The first music comes in from silence (a source that plays when created has not been heard yet).
    mine.FadeTo(0.f, 0.f);
    if (!mine.isPlaying()) mine.Play();
    mine.FadeTo(1.f, kFadeInSeconds);
}

MusicManager* MusicManager::Instance() { return mInstance.get(); }

void MusicManager::PlayNewMusic(rt::AudioClipPtr mus) {
    if (_source) CrossFadeTo(std::move(mus));
}

void MusicManager::FadeMusic(float level, float seconds) {
    if (_source) _source->FadeTo(level, seconds);
}

void MusicManager::CrossFadeTo(rt::AudioClipPtr clip) {
    rt::AudioSource& s = *_source;
    // Music that is not heard (stopped, or faded out behind black) comes back at the slower pace.
    const bool unheard = !s.isPlaying() || s.fadeLevel() == 0.f;
    s.Stop(kCrossFadeSeconds);
    s.clip = std::move(clip);
    s.FadeTo(0.f, 0.f);
    s.Play();
    s.FadeTo(1.f, unheard ? kFadeInSeconds : kCrossFadeSeconds);
}
