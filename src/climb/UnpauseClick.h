// Undoes a stop that bypasses the pause flags (a tutorial panel's): the tower turns again, the
// abilities come back and time runs; the pause flags are left alone.
#pragma once

#include "runtime/scene/Component.h"

class UnpauseClick : public rt::Component {
public:
    void OnClick();
};
