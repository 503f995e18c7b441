// Deactivates a list of objects before its first frame.
#pragma once

#include "runtime/scene/Component.h"

#include <vector>

class DisableButtons : public rt::Component {
public:
    std::vector<rt::Ref<rt::GameObject>> m_Buttons;

    void Start() override;
};
