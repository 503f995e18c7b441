// The hook that would report the fortune score to a leaderboard: it logs the score it would send.
#pragma once

#include "runtime/scene/Component.h"
#include "social/ServiceNotice.h"

class OnClickReport : public rt::Component {
public:
    rt::Ref<ServiceNotice> m_Notice;

    void OnClick();
};
