// A level button of the map: records which scene the loading screen is to lead to. It loads
// nothing itself.
#pragma once

#include <string>

#include "runtime/scene/Component.h"

class DestinationLevel : public rt::Component {
public:
    std::string m_DestinationLevel;

    void Activate();
};
