// Hides its own object when it belongs to the gender that was not chosen (male when none is stored).
#pragma once

#include "character/GenderTracker.h"
#include "runtime/scene/Component.h"

class GenderSpecificObject : public rt::Component {
public:
    using Genders = GenderTracker::Genders;

    Genders gender = Genders::Male;

    void Start() override;
};
