// Shows the customisation icon and the clothing lists of the stored gender and hides the other
// gender's: before the first frame, and again whenever asked (the panel's reorganise button).
#pragma once

#include <vector>

#include "runtime/scene/Component.h"

class GenderShopPanel : public rt::Component {
public:
    rt::Ref<rt::GameObject> m_MaleCustomizationIcon;
    rt::Ref<rt::GameObject> m_FemaleCustomizationIcon;
    std::vector<rt::Ref<rt::GameObject>> m_MaleClothing;
    std::vector<rt::Ref<rt::GameObject>> m_FemaleClothing;

    void Start() override { ShowGenderLayout(); }

    void ShowGenderLayout();
    // The clothing lists of the stored gender shown, the other's hidden.
    static void ShowClothing(const std::vector<rt::Ref<rt::GameObject>>& male,
                             const std::vector<rt::Ref<rt::GameObject>>& female);
};
