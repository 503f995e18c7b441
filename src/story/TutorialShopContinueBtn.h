// The continue button of the shop's tutorial steps: each click runs the next step (2, 3, then 4);
// later clicks change nothing.
#pragma once

#include "runtime/scene/Component.h"

class TutorialManager;

class TutorialShopContinueBtn : public rt::Component {
public:
    rt::Ref<rt::GameObject> m_TutorialObject;  // carries the shop's TutorialManager
    rt::Ref<TutorialManager> m_TutorialManager;
    int m_Counter = 2;

    void Start() override;
    void OnClick();
};
