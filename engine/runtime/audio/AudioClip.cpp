// The clip library of the run.
#include "runtime/audio/AudioClip.h"

#include "runtime/audio/SoundBank.h"
#include "runtime/scene/Engine.h"

#include <map>

namespace rt {
namespace {
struct ClipLibrary {
    std::map<std::string, AudioClipPtr, std::less<>> clips;
    bool bankLoaded = false;
};
ClipLibrary& L() { return Engine::Get().ModuleState<ClipLibrary>(); }
std::map<std::string, AudioClipPtr, std::less<>>& Library() { return L().clips; }
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frequency, const std::vector<float>& samples,
                                              int channels) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->frequency = frequency;
    clip->channels = channels == 2 ? 2 : 1;
    const size_t count = samples.size() - samples.size() % static_cast<size_t>(clip->channels);
    clip->pcm.resize(count);
    for (size_t i = 0; i < count; ++i) clip->pcm[i] = ToPcm(samples[i]);
    return clip;
}

std::vector<float> AudioClip::Samples() const {
    std::vector<float> out(frames());
    for (size_t f = 0; f < out.size(); ++f) {
        float sum = 0.f;
        for (int c = 0; c < channels; ++c) sum += Sample(f, c);
        out[f] = sum / static_cast<float>(channels);
    }
    return out;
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
    ClipLibrary& lib = L();
    if (lib.bankLoaded) return nullptr;
    lib.bankLoaded = true;
    SoundBank::LoadDefault();
    return FindLoaded(name);
}

std::vector<std::string> AudioClip::Names() {
    std::vector<std::string> out;
    for (const auto& [n, c] : Library()) out.push_back(n);
    return out;
}

}  // namespace rt
