// Re-running the panel's gender layout.
#include "character/ClothingPanelReorganizer.h"

#include "character/GenderShopPanel.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Forwards a click to the referenced GenderShopPanel, whose ShowGenderLayout reads the stored
// gender afresh, so a gender stored since the last layout takes effect; without a reference the
// click does nothing.
const bool registered = rt::RegisterComponent<ClothingPanelReorganizer>("ClothingPanelReorganizer")
                            .Field("m_GenderShopPanelScript", &ClothingPanelReorganizer::m_GenderShopPanelScript)
                            .Method("OnClick", &ClothingPanelReorganizer::OnClick)
                            .Done();
}

void ClothingPanelReorganizer::OnClick() {
    if (m_GenderShopPanelScript) m_GenderShopPanelScript->ShowGenderLayout();
}
