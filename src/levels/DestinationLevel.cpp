// Recording a map button's destination.
#include "levels/DestinationLevel.h"

#include "levels/Loading.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Copies the button's scene name into a field shared through Loading, so Activate has to run
// before the loading screen reads it. A later press replaces the name.
const bool registered = rt::RegisterComponent<DestinationLevel>("DestinationLevel")
                            .Field("m_DestinationLevel", &DestinationLevel::m_DestinationLevel)
                            .Method("Activate", &DestinationLevel::Activate)
                            .Done();
}

void DestinationLevel::Activate() { Loading::m_DestinationLevel = m_DestinationLevel; }
