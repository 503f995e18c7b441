// Destroys its child of the gender that was not chosen: "Male" or "Female" (male when none is stored).
#pragma once

#include "runtime/scene/Component.h"

class DestroyUnselectedLevel : public rt::Component {
public:
    void Start() override;
};
