// The game's sound bank: JSON recipes (content/sounds/*.json), synthesised into named clips at
// load, and recorded sounds beside them. A recipe file holds one effect ("type": "effect") or one
// piece of music ("type": "music"). A recording (WAV, FLAC or Ogg Vorbis, mono or stereo) is a
// clip named after its file: "Jump.wav" replaces the recipe of "Jump"; one that cannot be decoded
// is logged and the recipe is played.
#pragma once

#include "runtime/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class SoundBank {
public:
    // The most samples one bank's clips hold together; recipes beyond it (in file order) are skipped.
    static constexpr std::int64_t kMaxBankSamples = std::int64_t{48} << 20;

    // Decodes every recording and synthesises every recipe of `dir` that no recording stands in
    // for, and registers the clips; returns how many. A file
    // that cannot be read, has a bad value or no longer fits in `samples` is logged (file and
    // field) and skipped.
    static int LoadDirectory(const std::string& dir, std::int64_t samples = kMaxBankSamples);
    // The same clips without registering them.
    static std::vector<AudioClipPtr> Synthesise(const std::string& dir, std::int64_t samples = kMaxBankSamples);
    // The clip of one recipe text; null (and `error` set) when it is malformed.
    static AudioClipPtr FromJson(std::string_view text, std::string& error);
    // The clip of one recording, named after the file; null (and `error` set) when it cannot be
    // decoded or is too large to play.
    static AudioClipPtr FromFile(const std::string& path, std::string& error);
    // Whether the file's extension is that of a recording.
    static bool IsRecording(const std::string& path);
    // Registers the content folder's bank in this run (made once per process); how many. Its
    // music is made when first asked for (AudioClip::Find, FindForScene).
    static int LoadDefault();
    // From now on the content's bank is made on a worker thread: the effects at once, so that they
    // are ready by the first scene, and music as it is asked for, while the game goes on (what
    // plays it starts once it is ready). Without this, everything is made on the thread that asks.
    static void MakeInBackground();
    // Makes the samples of a pending clip of the content's bank (see MakeInBackground).
    static void Make(const AudioClip& clip);
    static std::string DefaultDir();
};

}  // namespace rt
