// The hook that would upload the height climbed: it finds the run's HUD when enabled and logs the
// height on a click.
#pragma once

#include "runtime/scene/Component.h"
#include "social/ServiceNotice.h"

class InGameInterfaceManager;

class UploadHeightScore : public rt::Component {
public:
    rt::Ref<InGameInterfaceManager> inGameInterface;
    rt::Ref<ServiceNotice> m_Notice;

    void OnEnable() override;
    void OnClick();
};
