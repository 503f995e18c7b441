// The button that opens the game's page in the iPhone's game centre ("gamecenter:" and the app's
// identifier); elsewhere it says that there is no game centre.
#pragma once

#include "runtime/scene/Component.h"
#include "social/ServiceNotice.h"

#include <string>

class OpenGameCenter : public rt::Component {
public:
    std::string AppID;  // the setting "game_center_app_id" unless the scene sets one
    rt::Ref<ServiceNotice> m_Notice;

    OpenGameCenter();
    void OnClick();
};
