// A sound asset: 16-bit samples (mono, or interleaved stereo) at a sample rate, known by name
// through the run's library.
#pragma once

#include <algorithm>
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

    std::size_t frames() const { return channels > 0 ? pcm.size() / static_cast<std::size_t>(channels) : 0; }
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
    std::size_t bytes() const { return pcm.size() * sizeof(std::int16_t); }

    // A clip of these samples (-1 to 1, interleaved when stereo), not yet in the library.
    static std::shared_ptr<AudioClip> Create(std::string name, int frequency, const std::vector<float>& samples,
                                             int channels = 1);

    // The library: clips by name. Adding a name that is taken replaces the clip.
    static void Register(AudioClipPtr clip);
    // The clip of that name; on the run's first miss the game's sound bank is loaded and searched.
    static AudioClipPtr Find(std::string_view name);
    // Only what has been registered, without loading anything.
    static AudioClipPtr FindLoaded(std::string_view name);
    static std::vector<std::string> Names();
};

}  // namespace rt
