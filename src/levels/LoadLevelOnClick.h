// A button that fades to a named scene.
#pragma once

#include <string>

#include "runtime/scene/Component.h"

class LoadLevelOnClick : public rt::Component {
public:
    std::string sceneName;

    void OnClick();
};
