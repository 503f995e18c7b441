// The end screens' height read-out.
#include "climb/HeightTracker.h"

#include <string>

#include "climb/InGameInterfaceManager.h"
#include "core/NumberText.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/Text.h"

namespace {
// Writes the run's height to the label once, in Start, so later changes of the height do not reach
// it.
const bool registered =
    rt::RegisterComponent<HeightTracker>("HeightTracker").Field("m_Manager", &HeightTracker::m_Manager).Done();
}

void HeightTracker::Start() {
    m_Label = GetComponent<rt::Text>();
    // An assigned manager wins over the shared instance; with neither, the label reads a height of
    // 0.
    const InGameInterfaceManager* manager = m_Manager ? m_Manager.get() : InGameInterfaceManager::Instance();
    m_Height = manager ? manager->height : 0.f;
    NumberText number;
    if (m_Label) m_Label->SetText(std::string(number.OneDecimal(m_Height)) + " ft");
}
