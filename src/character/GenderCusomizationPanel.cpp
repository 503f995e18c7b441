// Clothing lists by gender, on a click.
#include "character/GenderCusomizationPanel.h"

#include "character/GenderShopPanel.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// On a click, hands its two clothing lists to the static GenderShopPanel::ShowClothing, which
// reads the stored gender at that moment and skips empty references; no panel instance is needed
// for this.
const bool registered = rt::RegisterComponent<GenderCusomizationPanel>("GenderCusomizationPanel")
                            .Field("m_MaleClothing", &GenderCusomizationPanel::m_MaleClothing)
                            .Field("m_FemaleClothing", &GenderCusomizationPanel::m_FemaleClothing)
                            .Method("OnClick", &GenderCusomizationPanel::OnClick)
                            .Done();
}

void GenderCusomizationPanel::OnClick() { GenderShopPanel::ShowClothing(m_MaleClothing, m_FemaleClothing); }
