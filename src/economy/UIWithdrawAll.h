// The withdraw panel's all button: the bank's whole gold, or what still fits under the wallet's limit
// (with the limit pop-up).
#pragma once

#include "runtime/scene/Component.h"

class UIWithdrawAll : public rt::Component {
public:
    void OnClick();
};
