// The hook for signing in to the social network: it prepares the permissions it would ask for and
// goes no further, as this build carries no client for the network; a click says so.
#pragma once

#include "runtime/scene/Component.h"
#include "social/ServiceNotice.h"

#include <string>
#include <vector>

class FacebookLogin : public rt::Component {
public:
    rt::Ref<ServiceNotice> m_Notice;
    std::vector<std::string> permissions;  // what the last click would have asked for

    void OnClick();
};
