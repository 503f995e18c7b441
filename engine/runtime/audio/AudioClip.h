// A sound asset: mono float samples at a sample rate, known by name through the run's library.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    std::string name;
    int frequency = 44100;        // samples per second
    std::vector<float> samples;   // mono, -1 to 1
    // A hint for whoever plays it: the recipe meant it to repeat seamlessly.
    bool loopable = false;

    float length() const {
        return frequency > 0 ? static_cast<float>(samples.size()) / static_cast<float>(frequency) : 0.f;
    }

    // A clip of these samples, not yet in the library.
    static std::shared_ptr<AudioClip> Create(std::string name, int frequency, std::vector<float> samples);

    // The library: clips by name. Adding a name that is taken replaces the clip.
    static void Register(AudioClipPtr clip);
    // The clip of that name; on the run's first miss the game's sound bank is loaded and searched.
    static AudioClipPtr Find(std::string_view name);
    // Only what has been registered, without loading anything.
    static AudioClipPtr FindLoaded(std::string_view name);
    static std::vector<std::string> Names();
};

}  // namespace rt
