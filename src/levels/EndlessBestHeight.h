// The endless end screen's record: the best height climbed in this endless scene over all runs,
// kept under "BEST_HEIGHT_" and the scene's name, and shown on its label as "123.4 ft".
#pragma once

#include <string>

#include "runtime/scene/Component.h"

class InGameInterfaceManager;

class EndlessBestHeight : public rt::Component {
public:
    rt::Ref<InGameInterfaceManager> m_Manager;  // the run's HUD; the registered one when empty
    float m_Best = 0.f;

    void Start() override;

    static std::string KeyFor(const std::string& scene) { return "BEST_HEIGHT_" + scene; }
};
