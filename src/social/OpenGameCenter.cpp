// The game-centre button.
#include "social/OpenGameCenter.h"

#include "runtime/net/Url.h"
#include "runtime/platform/Platform.h"
#include "runtime/platform/Settings.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
const bool registered = rt::RegisterComponent<OpenGameCenter>("OpenGameCenter")
                            .Field("AppID", &OpenGameCenter::AppID)
                            .Field("m_Notice", &OpenGameCenter::m_Notice)
                            .Method("OnClick", &OpenGameCenter::OnClick)
                            .Done();
}  // namespace

OpenGameCenter::OpenGameCenter() : AppID(rt::Settings::Get("game_center_app_id")) {}

void OpenGameCenter::OnClick() {
    // Only the iPhone's build has the game centre's handler; another device would be handed an
    // address that nothing opens.
    if (rt::Platform::Current() != rt::RuntimePlatform::IPhone) {
        ServiceNotice::NotAvailable(m_Notice, "The game centre");
        return;
    }
    rt::Url::Open("gamecenter:" + AppID, "OpenGameCenter on '" + name() + "'", "gamecenter");
}
