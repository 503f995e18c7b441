// Deactivates a spawner object (if set) before its first frame.
#pragma once

#include "runtime/scene/Component.h"

class DisableSpawner : public rt::Component {
public:
    rt::Ref<rt::GameObject> m_Spawner;

    void Start() override;
};
