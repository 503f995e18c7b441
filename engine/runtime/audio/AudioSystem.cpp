// The audio system: bookkeeping of sources, the per-frame sync and the choice of output.
#include "runtime/audio/AudioSystem.h"

#include "runtime/audio/AlOutput.h"
#include "runtime/audio/AudioListener.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Time.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace rt {
namespace {

struct Selected {
    AudioOutputMode mode = AudioOutputMode::None;
    std::string wavPath;
};
Selected& Selection() { return Engine::Get().ModuleState<Selected>(); }

// The widest angle a full stereo pan maps to; OpenAL Soft's stereo panning is already all on
// one side by about 50 degrees.
constexpr float kPanDegrees = 55.f;

struct Ears {
    glm::vec3 position{0.f};
    glm::quat inverseRotation{1.f, 0.f, 0.f, 0.f};
};

// Where and how loud the source is heard: the two-dimensional pan direction blended toward the
// direction of the emitter, and full level blended toward its distance attenuation.
AlOutput::VoiceParams Place(const AudioSource& s, const Ears& ears, float volumeScale) {
    AlOutput::VoiceParams p;
    const float blend = std::clamp(s.spatialBlend, 0.f, 1.f);
    const float pan = std::clamp(s.panStereo, -1.f, 1.f);
    const float panAngle = glm::radians(pan * kPanDegrees);
    glm::vec3 dir2(std::sin(panAngle), 0.f, std::cos(panAngle));
    glm::vec3 dir = dir2;
    float attenuation = 1.f;
    if (blend > 0.f) {
        const glm::vec3 local = ears.inverseRotation * (s.transform().position() - ears.position);
        const float distance = glm::length(local);
        const glm::vec3 dir3 = distance > 1e-4f ? local / distance : glm::vec3(0.f, 0.f, 1.f);
        const float minD = std::max(s.minDistance, 1e-3f);
        const float maxD = std::max(s.maxDistance, minD);
        attenuation = minD / std::clamp(distance, minD, maxD);
        glm::vec3 mixed = dir2 * (1.f - blend) + dir3 * blend;
        const float len = glm::length(mixed);
        dir = len > 1e-4f ? mixed / len : dir3;
        const float spread = std::clamp(s.spread, 0.f, 360.f);
        p.radius = blend * std::sin(glm::radians(std::min(spread, 180.f) * 0.5f));
    }
    const float group = s.outputAudioMixerGroup ? s.outputAudioMixerGroup->volume : 1.f;
    const float level = (1.f - blend) + blend * attenuation;
    p.gain = s.mute ? 0.f : std::clamp(s.volume * volumeScale, 0.f, 1.f) * std::clamp(group, 0.f, 1.f) * level;
    p.pitch = std::clamp(s.pitch, 0.01f, 8.f);
    // Engine axes: z forward, left-handed; OpenAL looks down -z.
    p.x = dir.x;
    p.y = dir.y;
    p.z = -dir.z;
    return p;
}

}  // namespace

AudioSystem::AudioSystem() {
    const Selected& s = Selection();
    if (s.mode != AudioOutputMode::None) Open(s.mode, s.wavPath);
    oneShots_.reserve(32);
}

AudioSystem::~AudioSystem() = default;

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
    out_.reset();
    mode_ = AudioOutputMode::None;
    warnedVoices_ = false;
    std::string error;
    if (mode == AudioOutputMode::Device) {
        out_ = AlOutput::OpenDevice(error);
        if (!out_) {
            Log::Info("Sound is off: " + error);
            return false;
        }
    } else if (mode == AudioOutputMode::Loopback) {
        out_ = AlOutput::OpenLoopback(kLoopbackRate, wavPath, error);
        if (!out_) {
            Log::Error("Sound is off: " + error);
            return false;
        }
    }
    mode_ = mode;
    renderedFrames_ = 0;
    // Opened in the middle of a frame (before this frame's sync), the frame in progress is rendered too.
    const bool midFrame = Time::frameCount() > 0 && Time::frameCount() != lastSyncedFrame_;
    openedAtNanos_ = Time::RealNanos() -
                     (midFrame ? static_cast<std::int64_t>(std::llround(Time::unscaledDeltaTime() * 1e9)) : 0);
    return true;
}

bool AudioSystem::FinishRecording() { return out_ ? out_->FinishRecording() : true; }

void AudioSystem::SetCapture(bool on) {
    if (out_) out_->SetCapture(on);
}

const std::vector<float>& AudioSystem::captured() const {
    static const std::vector<float> kNone;
    return out_ ? out_->captured() : kNone;
}

void AudioSystem::ClearCaptured() {
    if (out_) out_->ClearCaptured();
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
    sources_[i] = sources_.back();
    sources_[i]->playback().listIndex = static_cast<int>(i);
    sources_.pop_back();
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
            ++i;
        }
    }
}

int AudioSystem::AcquireVoice() {
    if (!out_) return -1;
    const int v = out_->AcquireVoice();
    if (v < 0 && !warnedVoices_) {
        warnedVoices_ = true;
        Log::Error("The sound device has no voices left; some sounds are silent");
    }
    return v;
}

void AudioSystem::ReleaseVoice(int& voice) {
    if (voice >= 0 && out_) out_->ReleaseVoice(voice);
    voice = -1;
}

void AudioSystem::AfterLateUpdate() {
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
            if (pb.outputActive) out_->Stop(pb.voice);
            pb.outputActive = false;
            continue;
        }
        if (!out_) continue;
        if (pb.voice < 0) pb.voice = AcquireVoice();
        if (pb.voice < 0) continue;
        out_->Set(pb.voice, Place(*s, ears, 1.f));
        if (pb.restart || !pb.outputActive) {
            out_->Start(pb.voice, pb.clip, pb.position, s->loop);
            pb.restart = false;
            pb.outputActive = true;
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
        if (out_) {
            if (o.voice < 0) o.voice = AcquireVoice();
            if (o.voice >= 0) {
                out_->Set(o.voice, Place(*owner, ears, o.volumeScale));
                if (!o.started) out_->Start(o.voice, o.clip, 0.0, false);
            }
        }
        o.started = true;
        ++i;
    }

    if (mode_ == AudioOutputMode::Loopback && out_) {
        const std::int64_t elapsed = std::max<std::int64_t>(0, Time::RealNanos() - openedAtNanos_);
        const std::int64_t due = elapsed * kLoopbackRate / 1'000'000'000;
        if (due > renderedFrames_) out_->Render(due - renderedFrames_);
        renderedFrames_ = std::max(renderedFrames_, due);
    }

    // Playback moves on in real time: a paused game's sounds play on, as on a device.
    const double dt = Time::unscaledDeltaTime();
    for (AudioSource* s : sources_) {
        if (!s->isPlaying()) continue;
        auto& pb = s->playback();
        const double length = pb.clip ? pb.clip->length() : 0.0;
        pb.position += dt * std::clamp(s->pitch, 0.01f, 8.f);
        if (pb.position >= length) {
            if (s->loop && length > 0.0) {
                pb.position = std::fmod(pb.position, length);
            } else {
                s->MarkFinished();
                pb.position = 0.0;
            }
        }
    }
    for (size_t i = 0; i < oneShots_.size();) {
        OneShot& o = oneShots_[i];
        AudioSource* owner = o.owner.get();
        o.position += dt * std::clamp(owner ? owner->pitch : 1.f, 0.01f, 8.f);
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
