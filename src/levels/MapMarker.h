// A scroll marker of the level map: its collider is enabled once its level is completed (the
// next level is unlocked, or for the last level the story is completed), which is what the map's
// scroll looks for. Set as the map is created, before any component's first frame.
#pragma once

#include "runtime/scene/Component.h"

class MapMarker : public rt::Component {
public:
    int m_Level = 0;

    void Awake() override;

    static bool LevelCompleted(int level);
};
