// A developer's button that fills the bank with 10000 gold. Outside developer mode (--debug) it
// hides itself and does nothing.
#pragma once

#include "runtime/scene/Component.h"

namespace rt {
class Text;
}

class ResetBank : public rt::Component {
public:
    rt::Ref<rt::Text> BankMoney;

    void Start() override;
    void OnClick();
};
