// The game's sound bank: JSON recipes (content/sounds/*.json), synthesised into named clips at
// load. A recipe file holds one effect ("type": "effect") or one piece of music ("type": "music").
#pragma once

#include "runtime/audio/AudioClip.h"

#include <string>
#include <string_view>
#include <vector>

namespace rt {

class SoundBank {
public:
    // Synthesises every recipe file of `dir` and registers the clips; returns how many. A file
    // that cannot be read or has a bad value is logged (file and field) and skipped.
    static int LoadDirectory(const std::string& dir);
    // The same clips without registering them.
    static std::vector<AudioClipPtr> Synthesise(const std::string& dir);
    // The clip of one recipe text; null (and `error` set) when it is malformed.
    static AudioClipPtr FromJson(std::string_view text, std::string& error);
    // Registers the content folder's bank in this run (synthesised once per process); how many.
    static int LoadDefault();
    static std::string DefaultDir();
};

}  // namespace rt
