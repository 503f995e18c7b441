// The potion arrow.
#include "climb/PotionArrow.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
// Switches the arrow object on each time this component is enabled, if one is assigned.
const bool registered =
    rt::RegisterComponent<PotionArrow>("PotionArrow").Field("m_Arrow", &PotionArrow::m_Arrow).Done();
}

void PotionArrow::OnEnable() {
    if (m_Arrow) m_Arrow->SetActive(true);
}
