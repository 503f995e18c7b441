// Hides the object of the gender that was not chosen (male when none is stored).
#pragma once

#include "runtime/scene/Component.h"

class IntroManager : public rt::Component {
public:
    rt::Ref<rt::GameObject> m_Male;
    rt::Ref<rt::GameObject> m_Female;

    void Start() override;
};
