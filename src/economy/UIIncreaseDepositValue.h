// The deposit panel's plus button: raises the amount, at most to the wallet; its step doubles every
// 0.4 s held.
#pragma once

#include "economy/UIHoldBase.h"

class UIIncreaseDepositValue : public UIHoldBase {
public:
    UIIncreaseDepositValue() : UIHoldBase(0.4f) {}

protected:
    void DoAction() override;
};
