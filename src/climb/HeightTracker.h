// Shows the run's climbed height on an end screen's label: "12.5 ft".
#pragma once

#include "runtime/scene/Component.h"

namespace rt {
class Text;
}
class InGameInterfaceManager;

class HeightTracker : public rt::Component {
public:
    rt::Ref<InGameInterfaceManager> m_Manager;
    float m_Height = 0.f;
    rt::Ref<rt::Text> m_Label;

    void Start() override;
};
