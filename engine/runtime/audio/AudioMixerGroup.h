// An output mixer group: a named gain that every audio source routed to it is multiplied by.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class AudioMixerGroup;
using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

class AudioMixerGroup {
public:
    std::string name;
    float volume = 1.f;  // linear gain, 0 to 1

    // The group of that name; "Music" and "Effects" always exist. Null for an unknown name.
    static AudioMixerGroupPtr Find(std::string_view name);
    // The group of that name, made when missing.
    static AudioMixerGroupPtr Get(std::string_view name);
    static std::vector<AudioMixerGroupPtr> All();
};

}  // namespace rt
