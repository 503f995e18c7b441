// The deposit panel's all button: the whole wallet, or what still fits under the bank's limit (with
// the limit pop-up).
#pragma once

#include "runtime/scene/Component.h"

class UIDepositAll : public rt::Component {
public:
    void OnClick();
};
