// The hook for the platform game service's achievements page. No such service runs on this
// build, so a click says so.
#pragma once

#include "runtime/scene/Component.h"
#include "social/ServiceNotice.h"

#include <string>

class OpenGooglePlayServiceAchievements : public rt::Component {
public:
    std::string AppID;
    rt::Ref<ServiceNotice> m_Notice;

    void OnClick() { ServiceNotice::NotAvailable(m_Notice, "The game service's achievements page"); }
};
