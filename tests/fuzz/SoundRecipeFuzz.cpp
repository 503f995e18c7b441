// Sound recipes on any bytes: a clip within the bank's limits or one error text, never a crash.
#include "runtime/audio/AudioClip.h"
#include "runtime/audio/SoundBank.h"
#include "runtime/audio/Synth.h"
#include "runtime/log/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rt::Log::SetQuiet(true);
    std::string error;
    const rt::AudioClipPtr clip = rt::SoundBank::FromJson(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!clip) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    const bool sound = (clip->channels == 1 || clip->channels == 2) && clip->frequency > 0 &&
                       clip->pcm.size() <= static_cast<std::size_t>(rt::Synth::kMaxSamples) * 2;
    if (!sound) __builtin_trap();
    return 0;
}
