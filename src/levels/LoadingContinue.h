// The loading screen's continue button: leads to the destination taken as the screen opened, or
// for the first level of a world to that world's introduction.
#pragma once

#include <string>

#include "runtime/scene/Component.h"

class LoadingContinue : public rt::Component {
public:
    std::string m_DestinationLevel;

    void Start() override;
    void OnClick();

    // The scene that a destination opens with: "World_1" for "Level_1" and so on.
    static std::string SceneFor(const std::string& destination);
};
