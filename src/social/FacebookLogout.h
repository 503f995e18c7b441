// The hook for signing out of the social network; with no client for it, a click says so.
#pragma once

#include "runtime/scene/Component.h"
#include "social/ServiceNotice.h"

class FacebookLogout : public rt::Component {
public:
    rt::Ref<ServiceNotice> m_Notice;

    void OnClick() { ServiceNotice::NotAvailable(m_Notice, "Signing out of the social network"); }
};
