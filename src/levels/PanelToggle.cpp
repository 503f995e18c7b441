// A menu panel's open and close buttons.
#include "levels/PanelToggle.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
// Shows or hides one panel object; both methods are registered by name so that buttons can be
// bound to them, and both do nothing while m_Panel is unset.
const bool registered = rt::RegisterComponent<PanelToggle>("PanelToggle")
                            .Field("m_Panel", &PanelToggle::m_Panel)
                            .Method("Open", &PanelToggle::Open)
                            .Method("Close", &PanelToggle::Close)
                            .Done();
}

void PanelToggle::Open() {
    if (m_Panel) m_Panel->SetActive(true);
}

void PanelToggle::Close() {
    if (m_Panel) m_Panel->SetActive(false);
}
