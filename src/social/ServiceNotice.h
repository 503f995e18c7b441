// A line of text that tells the player, for a few seconds, that something they pressed is not
// available on this device (a social network, a store's pages): the outward buttons never pretend.
#pragma once

#include "runtime/scene/Component.h"

#include <string_view>

class ServiceNotice : public rt::Component {
public:
    float m_Seconds = 3.f;  // real time, so that it also fades from a paused screen

    // Shows `text` on this object's text label and hides it again after m_Seconds.
    void Show(std::string_view text);

    // Logs that `what` is not available here and shows it on `notice` when one is set.
    static void NotAvailable(const rt::Ref<ServiceNotice>& notice, std::string_view what);

private:
    rt::Co HideLater();
};
