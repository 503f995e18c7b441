// The audio system: bookkeeping of sources, the per-frame sync and the choice of output.
#include "runtime/audio/AudioSystem.h"

#include "runtime/audio/AlOutput.h"
#include "runtime/audio/AudioListener.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/audio/Mixer.h"
#include "runtime/audio/WavWriter.h"
#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Time.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace rt {
namespace {

// Turns the state of the registered sources and one-shots into mixer voices once a frame, and owns
// the output: a device fed by its own thread, or a loopback rendered on the calling thread.
// AfterLateUpdate first syncs voices, then renders any loopback sound due, and only then advances
// positions and fades. Voice numbers belong to one mixer, so Open clears them all. Positions
// advance without a mixer too, so clips end on time even when sound is off.
struct Selected {
    AudioOutputMode mode = AudioOutputMode::None;
    std::string wavPath;
};
// Kept in the engine's module state rather than in the system, so that a choice can be made before
// the system is constructed and reads it.
Selected& Selection() { return Engine::Get().ModuleState<Selected>(); }

// The defaults serve a scene without a listener: sounds are then placed as heard from the origin
// with no rotation.
struct Ears {
    glm::vec3 position{0.f};
    glm::quat inverseRotation{1.f, 0.f, 0.f, 0.f};
};

// Where and how loud the source is heard: its stereo pan blended toward the side the emitter is
// on as seen from the listener, and full level blended toward its distance attenuation. The pan
// keeps the power constant; a centred sound has unit gain on both sides.
Mixer::Params Place(const AudioSource& s, const Ears& ears, float volumeScale) {
    Mixer::Params p;
    const float blend = std::clamp(s.spatialBlend, 0.f, 1.f);
    float pan = std::clamp(s.panStereo, -1.f, 1.f);
    float attenuation = 1.f;
    if (blend > 0.f) {
        const glm::vec3 local = ears.inverseRotation * (s.transform().position() - ears.position);
        const float distance = glm::length(local);
        // Distance in the horizontal plane only. An emitter straight above or below has no side,
        // and the threshold keeps it centred instead of dividing by almost zero.
        const float across = std::hypot(local.x, local.z);
        // The side the emitter is on (engine axes: x right, z ahead), narrowed by its spread.
        float side = across > 1e-4f ? local.x / across : 0.f;
        // Half the spread is used as an angle: 0 degrees keeps the side, 180 centres the sound,
        // and 360 puts it on the opposite side.
        side *= std::cos(glm::radians(std::clamp(s.spread, 0.f, 360.f) * 0.5f));
        // The floor keeps the attenuation above zero, and raising maxD to at least minD keeps the
        // clamp's bounds in order.
        const float minD = std::max(s.minDistance, 1e-3f);
        const float maxD = std::max(s.maxDistance, minD);
        // With minDistance 20, a source 80 away gets 0.25. Nearer than 20 it stays at 1, and
        // beyond maxDistance it falls no further.
        attenuation = minD / std::clamp(distance, minD, maxD);
        pan = pan * (1.f - blend) + side * blend;
    }
    const float group = s.outputAudioMixerGroup ? s.outputAudioMixerGroup->volume : 1.f;
    // Half blend with an attenuation of 0.25 gives 0.5 + 0.125 = 0.625.
    const float level = (1.f - blend) + blend * attenuation;
    const float gain =
        s.mute ? 0.f : std::clamp(s.volume * volumeScale, 0.f, 1.f) * std::clamp(group, 0.f, 1.f) * level * s.fadeLevel();
    // Maps pan from -1..1 to an angle of 0 to 90 degrees. The centre is 45 degrees, where root two
    // times the cosine is 1; full right gives 0 on the left and about 1.41 on the right.
    const float angle = (pan + 1.f) * glm::quarter_pi<float>();
    p.left = gain * glm::root_two<float>() * std::cos(angle);
    p.right = gain * glm::root_two<float>() * std::sin(angle);
    // AfterLateUpdate advances positions with the same limits. Change both together, or the
    // tracked position drifts away from what is heard.
    p.pitch = std::clamp(s.pitch, 0.01f, 8.f);
    p.loop = s.loop;
    return p;
}

}  // namespace

AudioSystem::AudioSystem() {
    const Selected& s = Selection();
    if (s.mode != AudioOutputMode::None) Open(s.mode, s.wavPath);
    oneShots_.reserve(32);
}

AudioSystem::~AudioSystem() = default;

// Only records the choice, which the constructor reads; a system that already exists keeps its
// output until Open is called.
void AudioSystem::SelectOutput(AudioOutputMode mode, std::string wavPath) {
    Selection() = Selected{mode, std::move(wavPath)};
}

bool AudioSystem::Open(AudioOutputMode mode, std::string wavPath) {
    // Voices belong to the old output: sounds that play restart where they are on the new one.
    for (AudioSource* s : sources_) {
        auto& pb = s->playback();
        pb.voice = -1;
        pb.outputActive = false;
        if (s->isPlaying()) pb.restart = true;
    }
    for (OneShot& o : oneShots_) {
        o.voice = -1;
        o.started = false;
    }
    // The device must go before the mixer, because its destructor joins the feeder thread that
    // renders from that mixer.
    device_.reset();
    mixer_.reset();
    wav_.reset();
    capture_ = false;
    captured_.clear();
    mode_ = AudioOutputMode::None;
    warnedVoices_ = false;
    std::string error;
    if (mode == AudioOutputMode::Device) {
        device_ = AlOutput::OpenDevice(error);
        if (!device_) {
            Log::Info("Sound is off: " + error);
            return false;
        }
        // The mixer takes the device's own rate and has to exist before Run, since the feeder
        // starts rendering straight away.
        mixer_ = std::make_unique<Mixer>(device_->rate());
        device_->Run(*mixer_);
    } else if (mode == AudioOutputMode::Loopback) {
        if (!wavPath.empty()) {
            wav_ = std::make_unique<WavWriter>();
            if (!wav_->Open(wavPath, kLoopbackRate, 2)) {
                wav_.reset();
                Log::Error("Sound is off: cannot write '" + wavPath + "'");
                return false;
            }
        }
        mixer_ = std::make_unique<Mixer>(kLoopbackRate);
        renderBuffer_.resize(2 * 1024);
    }
    mode_ = mode;
    renderedFrames_ = 0;
    // Opened in the middle of a frame (before this frame's sync), the frame in progress is rendered too.
    const bool midFrame = Time::frameCount() > 0 && Time::frameCount() != lastSyncedFrame_;
    openedAtNanos_ = Time::RealNanos() -
                     (midFrame ? static_cast<std::int64_t>(std::llround(Time::unscaledDeltaTime() * 1e9)) : 0);
    return true;
}

// Returns true when nothing is being recorded. Rendering can go on afterwards, but no longer
// reaches a file.
bool AudioSystem::FinishRecording() {
    if (!wav_) return true;
    const bool written = wav_->Close();
    wav_.reset();
    return written;
}

void AudioSystem::SetCapture(bool on) { capture_ = on; }

const std::vector<float>& AudioSystem::captured() const { return captured_; }

void AudioSystem::ClearCaptured() { captured_.clear(); }

int AudioSystem::soundingCount() const { return mixer_ ? mixer_->soundingCount() : 0; }

// Works through the request in pieces that fit the render buffer of 1024 stereo frames: 2500
// frames are rendered as 1024, 1024 and 452.
void AudioSystem::RenderLoopback(std::int64_t frames) {
    while (frames > 0) {
        const auto n = static_cast<int>(std::min<std::int64_t>(frames, static_cast<std::int64_t>(renderBuffer_.size() / 2)));
        mixer_->Render(renderBuffer_.data(), n);
        const auto count = static_cast<size_t>(n) * 2;
        if (wav_) wav_->Write(renderBuffer_.data(), count);
        if (capture_) captured_.insert(captured_.end(), renderBuffer_.begin(), renderBuffer_.begin() + static_cast<long>(count));
        frames -= n;
    }
}

void AudioSystem::AddSource(AudioSource* source) {
    auto& pb = source->playback();
    if (pb.listIndex >= 0) return;
    pb.listIndex = static_cast<int>(sources_.size());
    sources_.push_back(source);
}

void AudioSystem::RemoveSource(AudioSource* source) {
    auto& pb = source->playback();
    if (pb.listIndex < 0) return;
    ReleaseVoice(pb.voice);
    pb.outputActive = false;
    const auto i = static_cast<size_t>(pb.listIndex);
    // The last source fills the gap and has its index updated, so removal takes constant time but
    // does not keep the list in order.
    sources_[i] = sources_.back();
    sources_[i]->playback().listIndex = static_cast<int>(i);
    sources_.pop_back();
    // Written last, because when the source is itself the last entry the update above has just
    // given it a valid index again.
    pb.listIndex = -1;
}

void AudioSystem::AddListener(AudioListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void AudioSystem::RemoveListener(AudioListener* listener) { std::erase(listeners_, listener); }

void AudioSystem::AddOneShot(AudioSource& owner, AudioClipPtr clip, float volumeScale) {
    oneShots_.push_back(OneShot{Ref<AudioSource>(&owner), std::move(clip), volumeScale, 0.0, -1, false});
}

void AudioSystem::StopOneShots(AudioSource& owner) {
    for (size_t i = 0; i < oneShots_.size();) {
        if (oneShots_[i].owner.get() == &owner) {
            ReleaseVoice(oneShots_[i].voice);
            oneShots_[i] = std::move(oneShots_.back());
            oneShots_.pop_back();
        } else {
            // The index moves on only when the entry stays; after a removal the slot holds the
            // former last entry, which still has to be checked.
            ++i;
        }
    }
}

// Returns -1 when there is no mixer or no free voice. The shortage is logged once per opened
// output, since callers may ask again every frame.
int AudioSystem::AcquireVoice() {
    if (!mixer_) return -1;
    const int v = mixer_->AcquireVoice();
    if (v < 0 && !warnedVoices_) {
        warnedVoices_ = true;
        Log::Error("The sound device has no voices left; some sounds are silent");
    }
    return v;
}

// Takes the voice by reference and sets it to -1, so the same number cannot be given back twice by
// its holder.
void AudioSystem::ReleaseVoice(int& voice) {
    if (voice >= 0 && mixer_) mixer_->ReleaseVoice(voice);
    voice = -1;
}

void AudioSystem::AfterLateUpdate() {
    // Open compares this with the current frame to tell whether the frame's sync is still to come.
    lastSyncedFrame_ = Time::frameCount();
    Ears ears;
    if (!listeners_.empty()) {
        const Transform& t = listeners_.front()->transform();
        ears.position = t.position();
        ears.inverseRotation = glm::inverse(t.rotation());
    }

    for (AudioSource* s : sources_) {
        auto& pb = s->playback();
        if (s->isPlaying() && s->gameObject().pendingDestroy) s->Stop();  // never heard: it goes this frame
        if (!s->isPlaying()) {
            // outputActive is set only by a Start on the current mixer and cleared by Open, so a
            // mixer exists here. The voice stays with the source for its next Play.
            if (pb.outputActive) mixer_->Stop(pb.voice, pb.stopFade);
            pb.outputActive = false;
            // Cleared even when nothing was sounding, so that an old fade time does not carry over
            // into a later start.
            pb.stopFade = 0.f;
            continue;
        }
        if (!mixer_) continue;
        // Music still being made starts once it is there.
        if (pb.clip && !pb.clip->ready()) continue;
        if (pb.voice < 0) pb.voice = AcquireVoice();
        // The source tries again next frame. Its position advances meanwhile, so a late start
        // comes in where the sound would have been.
        if (pb.voice < 0) continue;
        // A restart leaves what played fading out as it was set; only the new sound takes the
        // new settings.
        const Mixer::Params params = Place(*s, ears, 1.f);
        if (pb.restart || !pb.outputActive) {
            // Starting at the tracked position serves both a fresh Play, where it is 0, and a
            // sound carried over to a new output.
            mixer_->Start(pb.voice, pb.clip, pb.position, params, pb.stopFade);
            pb.restart = false;
            pb.stopFade = 0.f;
            pb.outputActive = true;
        } else {
            mixer_->Set(pb.voice, params);
        }
    }
    for (size_t i = 0; i < oneShots_.size();) {
        OneShot& o = oneShots_[i];
        AudioSource* owner = o.owner.get();
        if (!owner || !owner->isActiveAndEnabled() || owner->gameObject().pendingDestroy) {
            ReleaseVoice(o.voice);
            oneShots_[i] = std::move(oneShots_.back());
            oneShots_.pop_back();
            continue;
        }
        if (!o.clip->ready()) {
            ++i;
            continue;
        }
        if (mixer_) {
            if (o.voice < 0) o.voice = AcquireVoice();
            if (o.voice >= 0) {
                Mixer::Params p = Place(*owner, ears, o.volumeScale);
                p.loop = false;
                if (o.started) mixer_->Set(o.voice, p);
                else mixer_->Start(o.voice, o.clip, 0.0, p);
            }
        }
        o.started = true;
        ++i;
    }

    if (mode_ == AudioOutputMode::Loopback && mixer_) {
        const std::int64_t elapsed = std::max<std::int64_t>(0, Time::RealNanos() - openedAtNanos_);
        // Counted from the total time since opening rather than summed frame by frame, so the
        // fraction lost in the division is made up later instead of adding up.
        const std::int64_t due = elapsed * kLoopbackRate / 1'000'000'000;
        if (due > renderedFrames_) RenderLoopback(due - renderedFrames_);
        renderedFrames_ = std::max(renderedFrames_, due);
    }

    // Playback moves on in real time: a paused game's sounds play on, as on a device.
    const double dt = Time::unscaledDeltaTime();
    for (AudioSource* s : sources_) {
        // Runs before the playing check, so a fade also progresses while its source is stopped.
        s->AdvanceFade(static_cast<float>(dt));
        if (!s->isPlaying()) continue;
        auto& pb = s->playback();
        if (pb.clip && !pb.clip->ready()) continue;  // waits at the start
        const double length = pb.clip ? pb.clip->length() : 0.0;
        pb.position += dt * std::clamp(s->pitch, 0.01f, 8.f);
        if (pb.position >= length) {
            if (s->loop && length > 0.0) {
                // Keeps the overrun so that the loop stays in time: 2.03 seconds into a clip of 2
                // becomes 0.03, and a long frame may pass several rounds.
                pb.position = std::fmod(pb.position, length);
            } else {
                // The voice is not touched here; the next sync sees a source that no longer plays
                // with its output still active, and stops it.
                s->MarkFinished();
                pb.position = 0.0;
            }
        }
    }
    for (size_t i = 0; i < oneShots_.size();) {
        OneShot& o = oneShots_[i];
        AudioSource* owner = o.owner.get();
        if (!o.clip->ready()) {
            ++i;
            continue;
        }
        o.position += dt * std::clamp(owner ? owner->pitch : 1.f, 0.01f, 8.f);
        // One-shots end by the tracked position rather than by asking the mixer, so they leave the
        // list even when they never got a voice.
        if (o.position >= o.clip->length()) {
            ReleaseVoice(o.voice);
            oneShots_[i] = std::move(oneShots_.back());
            oneShots_.pop_back();
        } else {
            ++i;
        }
    }
}

}  // namespace rt
