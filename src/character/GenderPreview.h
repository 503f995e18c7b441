// On the creation screen, where the gender is being chosen: shows the model of the current gender
// and hides the other's, before the first frame and after every gender change.
#pragma once

#include "runtime/scene/Component.h"

class GenderPreview : public rt::Component {
public:
    rt::Ref<rt::GameObject> m_Male;
    rt::Ref<rt::GameObject> m_Female;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override { Show(); }

    void Show();

private:
    int genderToken_ = 0;
};
