// A sound asset: 16-bit samples (mono, or interleaved stereo) at a sample rate, known by name
// through the run's library. A clip of the game's sound bank may still be in the making (music
// made in the background): it has its name and format at once and its samples once ready().
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    static constexpr float kFullScale = 32767.f;

    std::string name;
    int frequency = 44100;           // frames per second
    int channels = 1;                // 1 or 2
    std::vector<std::int16_t> pcm;   // interleaved when stereo
    // A hint for whoever plays it: the recipe meant it to repeat seamlessly.
    bool loopable = false;

    // Until the samples are made, `pcm` is not to be read and the clip counts as empty.
    bool ready() const { return !pending_ || pending_->load(std::memory_order_acquire); }
    void WaitUntilReady() const {
        if (pending_) pending_->wait(false, std::memory_order_acquire);
    }
    std::size_t frames() const {
        return channels > 0 && ready() ? pcm.size() / static_cast<std::size_t>(channels) : 0;
    }
    float length() const {
        return frequency > 0 ? static_cast<float>(frames()) / static_cast<float>(frequency) : 0.f;
    }
    // One sample, -1 to 1.
    float Sample(std::size_t frame, int channel = 0) const {
        return static_cast<float>(pcm[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)]) /
               kFullScale;
    }
    // A sample -1 to 1 as stored, rounded half away from zero (without a branch, so that a loop
    // of them runs on vector units).
    static std::int16_t ToPcm(float v) {
        const float x = std::min(std::max(v, -1.f), 1.f) * kFullScale;
        return static_cast<std::int16_t>(x + std::copysign(0.5f, x));
    }
    // Every frame as a float, the channels averaged.
    std::vector<float> Samples() const;
    std::size_t bytes() const { return ready() ? pcm.size() * sizeof(std::int16_t) : 0; }

    // A clip of these samples (-1 to 1, interleaved when stereo), not yet in the library.
    static std::shared_ptr<AudioClip> Create(std::string name, int frequency, const std::vector<float>& samples,
                                             int channels = 1);
    // A clip whose samples come later, by Fill (from any thread, once).
    static std::shared_ptr<AudioClip> CreatePending(std::string name, int frequency, int channels, bool loopable);
    void Fill(std::vector<std::int16_t> samples);

    // The library: clips by name. Adding a name that is taken replaces the clip.
    static void Register(AudioClipPtr clip);
    // The clip of that name, ready to play; on the run's first miss the game's sound bank is
    // loaded and searched.
    static AudioClipPtr Find(std::string_view name);
    // The same, except that a clip of the bank still being made in the background comes at once
    // (what plays it starts when it is ready): for scene data, which should not wait for music.
    static AudioClipPtr FindForScene(std::string_view name);
    // Only what has been registered, without loading anything.
    static AudioClipPtr FindLoaded(std::string_view name);
    static std::vector<std::string> Names();

private:
    std::shared_ptr<std::atomic<bool>> pending_;  // null: the samples are there
};

}  // namespace rt
