// The deposit panel's opening button: the panel starts from an amount of 0.
#pragma once

#include "runtime/scene/Component.h"

class UIOpenDepositPanel : public rt::Component {
public:
    void OnClick();
};
