// The button on the wizard's pop-up: play resumes (the scene data hides the pop-up).
#pragma once

#include "runtime/scene/Component.h"

class PauseButton;

class FirstTimeDragonBtn : public rt::Component {
public:
    rt::Ref<PauseButton> m_PauseBtn;

    void OnClick();
};
