// Opens and closes a panel of a menu (the credits) from its buttons.
#pragma once

#include "runtime/scene/Component.h"

class PanelToggle : public rt::Component {
public:
    rt::Ref<rt::GameObject> m_Panel;

    void Open();
    void Close();
};
