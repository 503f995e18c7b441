// A button that starts a level (or an endless climb) through the loading screen.
#pragma once

#include <string>

#include "runtime/scene/Component.h"

class LoadLoadingOnClick : public rt::Component {
public:
    std::string levelToLoad;

    void OnClick();
};
