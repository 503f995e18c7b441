// On a button of a row of choices (the colour panel's clothing parts): a click moves the row's
// highlight onto this button (showing it, if it waited for a first choice), so the row shows which
// choice is in force.
#pragma once

#include "runtime/scene/Component.h"

class SelectionHighlight : public rt::Component {
public:
    rt::Ref<rt::GameObject> m_Highlight;

    void OnClick();
};
