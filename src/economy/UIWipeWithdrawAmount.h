// The withdraw panel's clear button.
#pragma once

#include "runtime/scene/Component.h"

class UIWipeWithdrawAmount : public rt::Component {
public:
    void OnClick();
};
