// OpenAL Soft output: the device, its context and the feeder thread.
#include "runtime/audio/AlOutput.h"

#include "runtime/audio/Mixer.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

namespace rt {
namespace {
// Four buffers of 512 frames: about 45 ms queued at 44.1 kHz.
constexpr int kBuffers = 4;
constexpr int kChunkFrames = 512;
}  // namespace

// The OpenAL objects and the feeder's working state. OpenDevice fills it in on the calling thread;
// once Run has started Feed, mix and pcm belong to the feeder. Null handles and hasObjects tell
// the destructor how far a partial open got, so that it tears down only what was made.
struct AlOutput::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    PFNALCSETTHREADCONTEXTPROC setThreadContext = nullptr;
    ALuint source = 0;
    std::array<ALuint, kBuffers> buffers{};
    bool hasObjects = false;
    int rate = 44100;
    std::thread feeder;
    std::atomic<bool> stop{false};
    std::vector<float> mix = std::vector<float>(2 * kChunkFrames);
    std::vector<std::int16_t> pcm = std::vector<std::int16_t>(2 * kChunkFrames);

    // Each thread names the context it speaks to; two engines in one process keep theirs apart.
    void MakeCurrent() const {
        if (setThreadContext) setThreadContext(context);
        else alcMakeContextCurrent(context);
    }
    void Fill(Mixer& mixer, ALuint buffer) {
        mixer.Render(mix.data(), kChunkFrames);
        // Clamping comes before the scaling because a mix louder than full scale would not fit 16
        // bits; 1.5 becomes 32767.
        for (size_t i = 0; i < mix.size(); ++i)
            pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i], -1.f, 1.f) * 32767.f));
        // OpenAL copies the samples during this call, so pcm can be reused for the next buffer at
        // once.
        alBufferData(buffer, AL_FORMAT_STEREO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                     rate);
    }
    void Feed(Mixer* mixer) {
        MakeCurrent();
        for (ALuint b : buffers) Fill(*mixer, b);
        // All buffers are filled before playback starts, so the source begins with its full lead.
        alSourceQueueBuffers(source, kBuffers, buffers.data());
        alSourcePlay(source);
        // Half the length of one buffer: at 44100 Hz that is 5804 microseconds against about 11.6
        // ms of sound, so a finished buffer is noticed well before the next one ends.
        const auto nap = std::chrono::microseconds(static_cast<std::int64_t>(kChunkFrames * 500000.0 / rate));
        while (!stop.load(std::memory_order_acquire)) {
            ALint processed = 0;
            alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
            for (; processed > 0; --processed) {
                ALuint b = 0;
                // Buffers come back in the order they were queued, so refilling and requeueing
                // them one by one keeps the sound in sequence.
                alSourceUnqueueBuffers(source, 1, &b);
                Fill(*mixer, b);
                alSourceQueueBuffers(source, 1, &b);
            }
            // A starved source stops; it picks up again with what has been queued since.
            ALint state = AL_PLAYING;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            if (state != AL_PLAYING) alSourcePlay(source);
            std::this_thread::sleep_for(nap);
        }
        // Lets go of the context on this thread, so that it is no longer current here when the
        // destructor destroys it.
        if (setThreadContext) setThreadContext(nullptr);
    }
};

AlOutput::AlOutput() : impl_(std::make_unique<Impl>()) {}

AlOutput::~AlOutput() {
    Impl& m = *impl_;
    m.stop.store(true, std::memory_order_release);
    // The join must come before any teardown: until it returns, the feeder may still be using the
    // source, the buffers and the mixer.
    if (m.feeder.joinable()) m.feeder.join();
    if (m.context) {
        m.MakeCurrent();
        if (m.hasObjects) {
            alSourceStop(m.source);
            // OpenAL refuses to delete a buffer that is still attached to a source, so the queue
            // is detached first.
            alSourcei(m.source, AL_BUFFER, 0);
            alDeleteSources(1, &m.source);
            alDeleteBuffers(kBuffers, m.buffers.data());
        }
        if (m.setThreadContext) m.setThreadContext(nullptr);
        else alcMakeContextCurrent(nullptr);
        alcDestroyContext(m.context);
    }
    if (m.device) alcCloseDevice(m.device);
}

std::unique_ptr<AlOutput> AlOutput::OpenDevice(std::string& error) {
    std::unique_ptr<AlOutput> out(new AlOutput());
    Impl& m = *out->impl_;
    m.device = alcOpenDevice(nullptr);
    if (!m.device) {
        error = "no sound device opened";
        return nullptr;
    }
    // The mix arrives finished: no limiter or head-related filtering of OpenAL's own on top.
    const ALCint attributes[] = {ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
    m.context = alcCreateContext(m.device, attributes);
    if (alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context") == ALC_TRUE)
        m.setThreadContext =
            reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcSetThreadContext"));
    if (!m.context) {
        error = "no audio context could be made";
        return nullptr;
    }
    m.MakeCurrent();
    ALCint rate = 0;
    // The device may run at a rate of its own. The mixer is built from this value through rate(),
    // so the two agree.
    alcGetIntegerv(m.device, ALC_FREQUENCY, 1, &rate);
    if (rate > 0) m.rate = rate;
    // Clears any earlier error, so that the check below speaks only for the two calls that follow.
    alGetError();
    alGenSources(1, &m.source);
    alGenBuffers(kBuffers, m.buffers.data());
    if (alGetError() != AL_NO_ERROR) {
        error = "the sound device gave no source to play on";
        return nullptr;
    }
    m.hasObjects = true;
    alSourcei(m.source, AL_SOURCE_RELATIVE, AL_TRUE);
    // With a listener-relative source and no rolloff, OpenAL adds no distance effect to a mix that
    // is already placed.
    alSourcef(m.source, AL_ROLLOFF_FACTOR, 0.f);
    if (alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE) alSourcei(m.source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    return out;
}

int AlOutput::rate() const { return impl_->rate; }

void AlOutput::Run(Mixer& mixer) {
    Impl& m = *impl_;
    if (m.feeder.joinable()) return;
    m.feeder = std::thread([&m, mixer = &mixer] { m.Feed(mixer); });
}

}  // namespace rt
