// Plays a sound effect at its object as the object starts: the whistle of a rock dropped above the
// view, which tells the player (and the subtitles) that something is coming down.
#pragma once

#include "runtime/scene/Component.h"

#include <string>

class SoundOnStart : public rt::Component {
public:
    std::string Sound;

    void Start() override;
};
