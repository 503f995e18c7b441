// A label showing what the bank will hold after the next interest payment, set before its first frame.
#pragma once

#include "runtime/scene/Component.h"

class MoneyEarned : public rt::Component {
public:
    void Start() override;
};
