// The clip library.
#include "runtime/audio/AudioClip.h"

#include "runtime/audio/SoundBank.h"

#include <map>

namespace rt {
namespace {
std::map<std::string, AudioClipPtr, std::less<>>& Library() {
    static std::map<std::string, AudioClipPtr, std::less<>> library;
    return library;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frequency, std::vector<float> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->frequency = frequency;
    clip->samples = std::move(samples);
    return clip;
}

void AudioClip::Register(AudioClipPtr clip) {
    if (!clip) return;
    Library()[clip->name] = std::move(clip);
}

AudioClipPtr AudioClip::FindLoaded(std::string_view name) {
    auto& lib = Library();
    auto it = lib.find(name);
    return it == lib.end() ? nullptr : it->second;
}

AudioClipPtr AudioClip::Find(std::string_view name) {
    if (AudioClipPtr clip = FindLoaded(name)) return clip;
    if (SoundBank::LoadDefault()) return FindLoaded(name);
    return nullptr;
}

std::vector<std::string> AudioClip::Names() {
    std::vector<std::string> out;
    for (const auto& [n, c] : Library()) out.push_back(n);
    return out;
}

}  // namespace rt
