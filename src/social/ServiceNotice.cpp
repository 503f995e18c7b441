// The not-available notice.
#include "social/ServiceNotice.h"

#include "runtime/log/Log.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/Text.h"

#include <string>

namespace {
// Shows a short message and takes it away again. NotAvailable builds and logs the sentence, Show
// puts it on the label, and the HideLater sequence switches the object off.
const bool registered =
    rt::RegisterComponent<ServiceNotice>("ServiceNotice").Field("m_Seconds", &ServiceNotice::m_Seconds).Done();
}  // namespace

void ServiceNotice::Show(std::string_view text) {
    gameObject().SetActive(true);
    if (auto* label = gameObject().GetComponentInChildren<rt::Text>()) label->SetText(text);
    // Drops the timer of an earlier message: with 3 seconds, presses at 0 and 2 hide the text at
    // 5, not at 3.
    StopAllSequences();
    StartSequence(HideLater());
}

rt::Co ServiceNotice::HideLater() {
    auto wait = rt::WaitRealSeconds(m_Seconds);
    co_await wait;
    gameObject().SetActive(false);
}

void ServiceNotice::NotAvailable(const rt::Ref<ServiceNotice>& notice, std::string_view what) {
    const std::string text = std::string(what) + " is not available on this device";
    rt::Log::Info(text);
    if (notice) notice->Show(text);
}
