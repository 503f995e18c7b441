// A button that lays the customisation panel out again for the stored gender.
#pragma once

#include "runtime/scene/Component.h"

class GenderShopPanel;

class ClothingPanelReorganizer : public rt::Component {
public:
    rt::Ref<GenderShopPanel> m_GenderShopPanelScript;

    void OnClick();
};
