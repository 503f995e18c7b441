// The loading screen's shared destination: which scene the loading screen leads to, and where the
// shop's back button returns. Held for the application's life, never stored.
#pragma once

#include <string>

#include "runtime/scene/Component.h"

class Loading : public rt::Component {
public:
    // The scene the loading screen leads to; set by whatever starts a level.
    static std::string m_DestinationLevel;
    // Where the shop's back button leads: true for "StoryMenu", false for "MainMenu".
    static bool m_ReturnToStory;

    void Start() override;
};
