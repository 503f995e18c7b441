// The deposit panel's confirm button: deposits the amount entered (the amount stays).
#pragma once

#include "runtime/scene/Component.h"

class UISubmitDepositValue : public rt::Component {
public:
    void OnClick();
};
