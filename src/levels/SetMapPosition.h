// Scrolls the level map, when it opens, to the furthest level completed: the last marker of the
// leading run of markers whose collider is enabled.
#pragma once

#include <vector>

#include "runtime/scene/Component.h"

class SetMapPosition : public rt::Component {
public:
    // The markers in level order, named "Level" and the number, each with a collider.
    std::vector<rt::Ref<rt::GameObject>> m_Levels;
    rt::Ref<rt::GameObject> m_LastLevelCompleted;

    void Start() override;
    // The map moves sideways so that `lastLevelCompleted` comes to world x = adjustment.
    void SetPosition(const rt::GameObject& lastLevelCompleted, float adjustment);
};
