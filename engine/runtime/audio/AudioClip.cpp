// The clip library of the run.
#include "runtime/audio/AudioClip.h"

#include "runtime/audio/SoundBank.h"
#include "runtime/scene/Engine.h"

#include <map>

namespace rt {
namespace {
// Builds clips, hands out their samples and keeps the run's library of clips by name. A clip from
// Create is complete at once; one from CreatePending carries a flag that Fill raises after storing
// the samples, and Samples and Find wait on it. Lookups run from Find through FindForScene to
// FindLoaded, and the first miss loads the sound bank, once per library.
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
    // Drops an incomplete last frame: five stereo samples become four, so pcm always divides
    // evenly by the channel count.
    const size_t count = samples.size() - samples.size() % static_cast<size_t>(clip->channels);
    clip->pcm.resize(count);
    for (size_t i = 0; i < count; ++i) clip->pcm[i] = ToPcm(samples[i]);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreatePending(std::string name, int frequency, int channels, bool loopable) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->frequency = frequency;
    clip->channels = channels == 2 ? 2 : 1;
    clip->loopable = loopable;
    clip->pending_ = std::make_shared<std::atomic<bool>>(false);
    return clip;
}

void AudioClip::Fill(std::vector<std::int16_t> samples) {
    pcm = std::move(samples);
    pcm.resize(pcm.size() - pcm.size() % static_cast<size_t>(channels));
    if (!pending_) return;
    // The store must follow the writes to pcm: its release pairs with the acquire in ready() and
    // WaitUntilReady(), so a thread that sees true also sees the samples.
    pending_->store(true, std::memory_order_release);
    pending_->notify_all();
}

std::vector<float> AudioClip::Samples() const {
    // Without the wait, frames() would report 0 for a pending clip and the result would be empty.
    WaitUntilReady();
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

AudioClipPtr AudioClip::FindForScene(std::string_view name) {
    AudioClipPtr clip = FindLoaded(name);
    if (!clip) {
        ClipLibrary& lib = L();
        if (lib.bankLoaded) return nullptr;
        // Set before loading, so a lookup made during the load cannot start it again, and a name
        // the bank lacks does not reload it each time.
        lib.bankLoaded = true;
        SoundBank::LoadDefault();
        clip = FindLoaded(name);
    }
    // Music of the bank is made when first asked for.
    if (clip && !clip->ready()) SoundBank::Make(*clip);
    return clip;
}

AudioClipPtr AudioClip::Find(std::string_view name) {
    AudioClipPtr clip = FindForScene(name);
    if (clip) clip->WaitUntilReady();
    return clip;
}

std::vector<std::string> AudioClip::Names() {
    std::vector<std::string> out;
    for (const auto& [n, c] : Library()) out.push_back(n);
    return out;
}

}  // namespace rt
