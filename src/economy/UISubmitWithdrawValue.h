// The withdraw panel's confirm button: withdraws the amount entered (the amount stays).
#pragma once

#include "runtime/scene/Component.h"

class UISubmitWithdrawValue : public rt::Component {
public:
    void OnClick();
};
