// Tab highlighting and switching.
#include "economy/ShopTabs.h"

#include <string>

#include "core/ConstStrings.h"
#include "runtime/log/Log.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/Image.h"

namespace {
// Keeps the tab colours in step with the panels by checking them every frame. ShowPanel only
// switches panels on and off; the next Update finds the first active one and has Paint recolour
// the tabs, so a panel shown by other means gets its tab too. References left unset are skipped.
const bool registered = rt::RegisterComponent<ShopTabs>("ShopTabs")
                            .Field("m_PanelOne", &ShopTabs::m_PanelOne)
                            .Field("m_PanelTwo", &ShopTabs::m_PanelTwo)
                            .Field("m_PanelThree", &ShopTabs::m_PanelThree)
                            .Field("m_PanelFour", &ShopTabs::m_PanelFour)
                            .Field("m_TabOne", &ShopTabs::m_TabOne)
                            .Field("m_TabTwo", &ShopTabs::m_TabTwo)
                            .Field("m_TabThree", &ShopTabs::m_TabThree)
                            .Field("m_TabFour", &ShopTabs::m_TabFour)
                            .Field("m_MaleClothingIcon", &ShopTabs::m_MaleClothingIcon)
                            .Field("m_FemaleClothingIcon", &ShopTabs::m_FemaleClothingIcon)
                            .Method("ShowPanel", &ShopTabs::ShowPanel)
                            .Done();
}  // namespace

void ShopTabs::Start() {
    m_SelectedColor = rt::Color::White();
    m_NotSelectedColor = rt::Color(0.5f, 0.5f, 0.5f, 1.f);
    // No tab has number 0, so all start grey until Update finds a showing panel.
    Paint(0);
    const bool male = rt::Prefs::GetInt(ConstStrings::CharacterGender, 0) == ConstStrings::Male;
    if (m_MaleClothingIcon) m_MaleClothingIcon->SetActive(male);
    // Any stored value other than Male shows this icon.
    if (m_FemaleClothingIcon) m_FemaleClothingIcon->SetActive(!male);
}

void ShopTabs::Update() {
    const rt::Ref<rt::GameObject>* panels[] = {&m_PanelOne, &m_PanelTwo, &m_PanelThree, &m_PanelFour};
    // Order decides: with panels two and three both showing, tab two is lit. With none showing,
    // the colours stay as they were.
    for (int i = 0; i < 4; ++i)
        if (*panels[i] && (*panels[i])->activeInHierarchy()) {
            Paint(i + 1);
            return;
        }
}

// Tabs count from 1 here: selected 2 brightens m_TabTwo at i = 1 and greys the rest.
void ShopTabs::Paint(int selected) {
    const rt::Ref<rt::Image>* tabs[] = {&m_TabOne, &m_TabTwo, &m_TabThree, &m_TabFour};
    for (int i = 0; i < 4; ++i)
        if (*tabs[i]) (*tabs[i])->color = i + 1 == selected ? m_SelectedColor : m_NotSelectedColor;
}

void ShopTabs::ShowPanel(int number) {
    // An out-of-range number would match no panel below and hide all four, so it leaves the panels
    // untouched.
    if (number < 1 || number > 4) {
        rt::Log::Error("ShopTabs on '" + gameObject().name + "': no panel " + std::to_string(number));
        return;
    }
    const rt::Ref<rt::GameObject>* panels[] = {&m_PanelOne, &m_PanelTwo, &m_PanelThree, &m_PanelFour};
    for (int i = 0; i < 4; ++i)
        if (*panels[i]) (*panels[i])->SetActive(i + 1 == number);
}
