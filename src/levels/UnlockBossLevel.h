// A volume on the climb before a dragon fight: whatever enters it unlocks the boss level.
#pragma once

#include "runtime/scene/Component.h"

class UnlockBossLevel : public rt::Component {
public:
    int m_LevelToUnlock = 0;  // 4, 8, 12 or 16; anything else is ignored

    void OnTriggerEnter(rt::Collider& other) override;
};
