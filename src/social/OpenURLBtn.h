// A button that opens a web address with the device's handler (the browser). The new-version
// pop-up's button gets the server's download address.
#pragma once

#include "runtime/scene/Component.h"

#include <string>

class OpenURLBtn : public rt::Component {
public:
    std::string m_URL;

    void OnClick() { OpenURL(); }
    // Only an http or https address is opened; anything else is logged and left.
    void OpenURL();
};
