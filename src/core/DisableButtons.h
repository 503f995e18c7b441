// Deactivates a list of objects before its first frame.
#pragma once

#include <vector>

#include "runtime/scene/Component.h"

class DisableButtons : public rt::Component {
public:
    std::vector<rt::Ref<rt::GameObject>> m_Buttons;

    void Start() override;
};
