// On the level-failed screen: tells level one's tutorial that the level has been failed, as the
// screen is first shown.
#pragma once

#include "runtime/scene/Component.h"

class TutorialManager;

class SignalTutorial : public rt::Component {
public:
    rt::Ref<TutorialManager> m_TutorialManager;  // none outside level one

    void Start() override;
};
