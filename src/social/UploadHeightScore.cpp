// The height's upload hook.
#include "social/UploadHeightScore.h"

#include "climb/InGameInterfaceManager.h"
#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

#include <fmt/format.h>

namespace {
// Reads the height from the run's HUD and logs it on a click. OnEnable has to find the HUD first,
// because OnClick works only with the reference it left.
const bool registered = rt::RegisterComponent<UploadHeightScore>("UploadHeightScore")
                            .Field("m_Notice", &UploadHeightScore::m_Notice)
                            .Method("OnClick", &UploadHeightScore::OnClick)
                            .Done();
}  // namespace

void UploadHeightScore::OnEnable() {
    // Looked up again at each enabling; the reference becomes null when the object or its
    // component is missing.
    rt::GameObject* manager = rt::GameObject::Find("_Manager");
    inGameInterface = manager ? manager->GetComponent<InGameInterfaceManager>() : nullptr;
}

void UploadHeightScore::OnClick() {
    // Without a HUD there is no height to read, so the click ends before the notice.
    if (!inGameInterface) {
        rt::Log::Error("UploadHeightScore on '" + name() + "': no InGameInterfaceManager on an object named _Manager");
        return;
    }
    rt::Log::Info(fmt::format("Hey! {}", inGameInterface->height));
    ServiceNotice::NotAvailable(m_Notice, "Uploading the height");
}
