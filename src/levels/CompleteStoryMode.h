// Marks the story as completed when its object is first shown.
#pragma once

#include "runtime/scene/Component.h"

class CompleteStoryMode : public rt::Component {
public:
    void Start() override;
};
