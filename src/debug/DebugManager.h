// Shows the bank deposit, as a whole number, on a debug label as the scene starts.
#pragma once

#include "runtime/scene/Component.h"

namespace rt {
class Text;
}

class DebugManager : public rt::Component {
public:
    rt::Ref<rt::Text> BankMoney;

    void Start() override { RefreshBankMoney(); }
    void RefreshBankMoney();
};
