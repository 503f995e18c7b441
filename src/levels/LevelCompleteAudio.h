// Plays the level-complete jingle when its object is first shown.
#pragma once

#include "runtime/scene/Component.h"

class LevelCompleteAudio : public rt::Component {
public:
    void Start() override;
};
