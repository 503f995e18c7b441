// A button that shows the clothing lists of the stored gender and hides the other gender's.
#pragma once

#include <vector>

#include "runtime/scene/Component.h"

class GenderCusomizationPanel : public rt::Component {
public:
    std::vector<rt::Ref<rt::GameObject>> m_MaleClothing;
    std::vector<rt::Ref<rt::GameObject>> m_FemaleClothing;

    void OnClick();
};
