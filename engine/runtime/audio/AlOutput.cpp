// OpenAL Soft output: contexts, voices, buffers and loopback rendering.
#include "runtime/audio/AlOutput.h"

#include "runtime/audio/WavWriter.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <unordered_map>

namespace rt {

struct AlOutput::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    int maxVoices = 0;
    bool hasRadius = false;

    struct Voice {
        ALuint source = 0;
        ALuint buffer = 0;
        VoiceParams sent;
        bool fresh = true;  // nothing sent since it was taken
    };
    std::vector<Voice> voices;
    std::vector<int> freeVoices;
    struct Buffer {
        AudioClipPtr clip;  // keeps the address from being reused while the buffer lives
        ALuint id = 0;
    };
    std::unordered_map<const AudioClip*, Buffer> buffers;
    std::vector<float> renderBuffer;
    WavWriter wav;

    bool MakeContext(const ALCint* attributes, std::string& error) {
        context = alcCreateContext(device, attributes);
        if (!context || !alcMakeContextCurrent(context)) {
            error = "no audio context could be made";
            return false;
        }
        ALCint mono = 0;
        alcGetIntegerv(device, ALC_MONO_SOURCES, 1, &mono);
        maxVoices = mono > 0 ? mono : 32;
        hasRadius = alIsExtensionPresent("AL_EXT_SOURCE_RADIUS") == AL_TRUE;
        // Positions are computed by the audio system relative to the listener, which stays put.
        alDopplerFactor(0.f);
        alDistanceModel(AL_NONE);
        voices.reserve(static_cast<size_t>(maxVoices));
        freeVoices.reserve(static_cast<size_t>(maxVoices));
        return true;
    }

    ALuint BufferFor(const AudioClipPtr& clip) {
        auto it = buffers.find(clip.get());
        if (it != buffers.end()) return it->second.id;
        ALuint id = 0;
        alGetError();
        alGenBuffers(1, &id);
        if (alGetError() != AL_NO_ERROR) return 0;
        // An empty clip still needs a playable buffer.
        static const float kSilence[1] = {0.f};
        const float* data = clip->samples.empty() ? kSilence : clip->samples.data();
        const auto bytes = static_cast<ALsizei>((clip->samples.empty() ? 1 : clip->samples.size()) * sizeof(float));
        alBufferData(id, AL_FORMAT_MONO_FLOAT32, data, bytes, clip->frequency > 0 ? clip->frequency : 44100);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &id);
            return 0;
        }
        buffers.emplace(clip.get(), Buffer{clip, id});
        return id;
    }
};

AlOutput::AlOutput() : impl_(std::make_unique<Impl>()) {}

AlOutput::~AlOutput() {
    Impl& m = *impl_;
    if (m.context) {
        alcMakeContextCurrent(m.context);
        for (auto& v : m.voices) {
            alSourceStop(v.source);
            alSourcei(v.source, AL_BUFFER, 0);
            alDeleteSources(1, &v.source);
        }
        for (auto& [clip, b] : m.buffers) alDeleteBuffers(1, &b.id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m.context);
    }
    if (m.device) alcCloseDevice(m.device);
    m.wav.Close();
}

std::unique_ptr<AlOutput> AlOutput::OpenDevice(std::string& error) {
    std::unique_ptr<AlOutput> out(new AlOutput());
    Impl& m = *out->impl_;
    m.device = alcOpenDevice(nullptr);
    if (!m.device) {
        error = "no sound device opened";
        return nullptr;
    }
    if (!m.MakeContext(nullptr, error)) return nullptr;
    return out;
}

std::unique_ptr<AlOutput> AlOutput::OpenLoopback(int rate, const std::string& wavPath, std::string& error) {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        error = "the OpenAL library has no loopback renderer";
        return nullptr;
    }
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !renderSamples) {
        error = "the OpenAL library has no loopback renderer";
        return nullptr;
    }
    std::unique_ptr<AlOutput> out(new AlOutput());
    Impl& m = *out->impl_;
    m.device = openLoopback(nullptr);
    if (!m.device) {
        error = "the loopback renderer did not open";
        return nullptr;
    }
    m.renderSamples = renderSamples;
    // No limiter or HRTF: what is rendered is the plain mix, the same on every machine.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
                                 0};
    if (!m.MakeContext(attributes, error)) return nullptr;
    m.renderBuffer.resize(2 * 4096);
    if (!wavPath.empty() && !m.wav.Open(wavPath, rate, 2)) {
        error = "cannot write '" + wavPath + "'";
        return nullptr;
    }
    return out;
}

bool AlOutput::FinishRecording() { return impl_->wav.Close(); }

int AlOutput::AcquireVoice() {
    Impl& m = *impl_;
    if (!m.freeVoices.empty()) {
        const int v = m.freeVoices.back();
        m.freeVoices.pop_back();
        return v;
    }
    if (static_cast<int>(m.voices.size()) >= m.maxVoices) return -1;
    Impl::Voice voice;
    alGetError();
    alGenSources(1, &voice.source);
    if (alGetError() != AL_NO_ERROR) {
        m.maxVoices = static_cast<int>(m.voices.size());
        return -1;
    }
    alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(voice.source, AL_ROLLOFF_FACTOR, 0.f);
    m.voices.push_back(voice);
    return static_cast<int>(m.voices.size()) - 1;
}

void AlOutput::ReleaseVoice(int voice) {
    Impl& m = *impl_;
    if (voice < 0 || voice >= static_cast<int>(m.voices.size())) return;
    Impl::Voice& v = m.voices[static_cast<size_t>(voice)];
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    v.buffer = 0;
    v.fresh = true;
    m.freeVoices.push_back(voice);
}

void AlOutput::Start(int voice, const AudioClipPtr& clip, double offsetSeconds, bool loop) {
    Impl& m = *impl_;
    if (voice < 0 || voice >= static_cast<int>(m.voices.size()) || !clip) return;
    Impl::Voice& v = m.voices[static_cast<size_t>(voice)];
    const ALuint buffer = m.BufferFor(clip);
    alSourceStop(v.source);
    if (v.buffer != buffer) {
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
        v.buffer = buffer;
    }
    if (!buffer) return;
    alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourceRewind(v.source);
    if (offsetSeconds > 0.0) alSourcef(v.source, AL_SEC_OFFSET, static_cast<float>(offsetSeconds));
    alSourcePlay(v.source);
}

void AlOutput::Stop(int voice) {
    Impl& m = *impl_;
    if (voice < 0 || voice >= static_cast<int>(m.voices.size())) return;
    alSourceStop(m.voices[static_cast<size_t>(voice)].source);
}

void AlOutput::Set(int voice, const VoiceParams& p) {
    Impl& m = *impl_;
    if (voice < 0 || voice >= static_cast<int>(m.voices.size())) return;
    Impl::Voice& v = m.voices[static_cast<size_t>(voice)];
    // AL calls take the context's lock; send only what changed.
    if (v.fresh || v.sent.gain != p.gain) alSourcef(v.source, AL_GAIN, p.gain);
    if (v.fresh || v.sent.pitch != p.pitch) alSourcef(v.source, AL_PITCH, p.pitch);
    if (v.fresh || v.sent.x != p.x || v.sent.y != p.y || v.sent.z != p.z) alSource3f(v.source, AL_POSITION, p.x, p.y, p.z);
    if (m.hasRadius && (v.fresh || v.sent.radius != p.radius)) alSourcef(v.source, AL_SOURCE_RADIUS, p.radius);
    v.sent = p;
    v.fresh = false;
}

void AlOutput::Render(std::int64_t frames) {
    Impl& m = *impl_;
    if (!m.renderSamples) return;
    while (frames > 0) {
        const auto n = static_cast<ALCsizei>(std::min<std::int64_t>(frames, static_cast<std::int64_t>(m.renderBuffer.size() / 2)));
        m.renderSamples(m.device, m.renderBuffer.data(), n);
        const size_t count = static_cast<size_t>(n) * 2;
        if (m.wav.isOpen()) m.wav.Write(m.renderBuffer.data(), count);
        if (capture_) captured_.insert(captured_.end(), m.renderBuffer.begin(), m.renderBuffer.begin() + static_cast<long>(count));
        frames -= n;
    }
}

}  // namespace rt
