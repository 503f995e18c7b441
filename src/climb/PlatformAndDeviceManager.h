// Shows the buttons that belong to the platform the game runs on.
#pragma once

#include "runtime/scene/Component.h"

class PlatformAndDeviceManager : public rt::Component {
public:
    rt::Ref<rt::GameObject> m_IOSLeaderboardIcon;
    rt::Ref<rt::GameObject> m_AndroidLeaderboardIcon;
    rt::Ref<rt::GameObject> m_FacebookButton;
    int m_Platform = 0;

    void Start() override;
};
