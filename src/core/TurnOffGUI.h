// Hides the ability buttons of the tower's dash and attack before its first frame.
#pragma once

#include "runtime/scene/Component.h"

class TurnOffGUI : public rt::Component {
public:
    void Start() override;
};
