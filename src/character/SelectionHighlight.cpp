// Marking the chosen button of a row.
#include "character/SelectionHighlight.h"

#include "character/OutlinePlacement.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// A click moves the row's shared highlight onto the clicked button through
// OutlinePlacement::MoveOnto, with no lookup by name.
const bool registered = rt::RegisterComponent<SelectionHighlight>("SelectionHighlight")
                            .Field("m_Highlight", &SelectionHighlight::m_Highlight)
                            .Method("OnClick", &SelectionHighlight::OnClick)
                            .Done();
}

void SelectionHighlight::OnClick() {
    if (!m_Highlight) return;
    OutlinePlacement::MoveOnto(*m_Highlight, gameObject());
    // Shown only after the move, so it does not appear at its old place.
    m_Highlight->SetActive(true);
}
