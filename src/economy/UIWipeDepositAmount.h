// The deposit panel's clear button.
#pragma once

#include "runtime/scene/Component.h"

class UIWipeDepositAmount : public rt::Component {
public:
    void OnClick();
};
