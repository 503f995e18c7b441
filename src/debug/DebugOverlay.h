// A corner of developer read-outs (screen size, bank) shown only in developer mode (--debug).
#pragma once

#include "runtime/scene/Component.h"

class DebugOverlay : public rt::Component {
public:
    void Awake() override;
};
