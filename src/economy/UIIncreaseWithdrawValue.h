// The withdraw panel's plus button: raises the amount, at most to the bank's whole gold.
#pragma once

#include "economy/UIHoldBase.h"

class UIIncreaseWithdrawValue : public UIHoldBase {
protected:
    void DoAction() override;
};
