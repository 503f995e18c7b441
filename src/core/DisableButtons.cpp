// Objects off at start.
#include "core/DisableButtons.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
const bool registered =
    rt::RegisterComponent<DisableButtons>("DisableButtons").Field("m_Buttons", &DisableButtons::m_Buttons).Done();
}

// Empty entries are skipped, so one unset slot does not stop the rest from being deactivated.
void DisableButtons::Start() {
    for (const rt::Ref<rt::GameObject>& b : m_Buttons)
        if (b) b->SetActive(false);
}
