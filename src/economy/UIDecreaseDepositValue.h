// The deposit panel's minus button: lowers the amount, not below 0.
#pragma once

#include "economy/UIHoldBase.h"

class UIDecreaseDepositValue : public UIHoldBase {
protected:
    void DoAction() override;
};
