// The gender layout of the shop's customisation panel.
#include "character/GenderShopPanel.h"

#include "character/GenderTracker.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Switches the customisation icons and clothing lists to the stored gender by activating one side
// and deactivating the other. ShowGenderLayout sets the panel's own icons and passes its lists to
// ShowClothing, which is static so that it also works on another component's lists. Both read the
// gender on each call and keep no copy, so a repeated call is enough after a change.
const bool registered = rt::RegisterComponent<GenderShopPanel>("GenderShopPanel")
                            .Field("m_MaleCustomizationIcon", &GenderShopPanel::m_MaleCustomizationIcon)
                            .Field("m_FemaleCustomizationIcon", &GenderShopPanel::m_FemaleCustomizationIcon)
                            .Field("m_MaleClothing", &GenderShopPanel::m_MaleClothing)
                            .Field("m_FemaleClothing", &GenderShopPanel::m_FemaleClothing)
                            .Method("ShowGenderLayout", &GenderShopPanel::ShowGenderLayout)
                            .Done();

// An empty reference is passed over and the remaining objects are still set.
void SetAll(const std::vector<rt::Ref<rt::GameObject>>& objects, bool active) {
    for (const auto& o : objects)
        if (o) o->SetActive(active);
}
}  // namespace

void GenderShopPanel::ShowClothing(const std::vector<rt::Ref<rt::GameObject>>& male,
                                   const std::vector<rt::Ref<rt::GameObject>>& female) {
    const bool isFemale = GenderTracker::StoredIsFemale();
    // An object in both lists ends in the state the female list gives it, since that one is
    // applied last.
    SetAll(male, !isFemale);
    SetAll(female, isFemale);
}

void GenderShopPanel::ShowGenderLayout() {
    const bool isFemale = GenderTracker::StoredIsFemale();
    if (m_MaleCustomizationIcon) m_MaleCustomizationIcon->SetActive(!isFemale);
    if (m_FemaleCustomizationIcon) m_FemaleCustomizationIcon->SetActive(isFemale);
    ShowClothing(m_MaleClothing, m_FemaleClothing);
}
