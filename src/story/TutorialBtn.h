// The yes and no buttons of the main menu's question whether to play the tutorial.
#pragma once

#include <vector>

#include "runtime/scene/Component.h"

class TutorialBtn : public rt::Component {
public:
    bool m_PlayTutorial = false;  // true on the yes button
    std::vector<rt::Ref<rt::GameObject>> m_Buttons;  // the menu's buttons, given back by no
    rt::Ref<rt::GameObject> m_Arrow;                 // shown by yes, hidden by no

    void OnClick();
};
