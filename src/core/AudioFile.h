// One registered sound effect: its clip (whose name is the effect's name) and how it is played.
#pragma once

#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioMixerGroup.h"

#include <string>

struct AudioFile {
    rt::AudioClipPtr audioClip;
    rt::AudioMixerGroupPtr audioMixerGroup;
    bool isLoop = false;
    float pitch = 1.f;
    float stereoPan = 0.f;
    float spatialBlend = 0.f;
    float spread = 0.f;
    float volume = 1.f;

    // The clip's name; empty without a clip.
    const std::string& name() const;
};
