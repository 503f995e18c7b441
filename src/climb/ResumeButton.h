// The pause menu's resume button.
#pragma once

#include "runtime/scene/Component.h"

class ResumeButton : public rt::Component {
public:
    rt::Ref<rt::GameObject> m_PauseBtn;  // carries the PauseButton

    void OnClick();
};
