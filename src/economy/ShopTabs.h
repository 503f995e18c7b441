// The shop's four tabs: the tab of the first panel that is showing is painted bright, the others
// grey; the outfits tab shows the clothing of the stored gender. Tab buttons switch panels here.
#pragma once

#include "runtime/scene/Color.h"
#include "runtime/scene/Component.h"

namespace rt {
class Image;
}

class ShopTabs : public rt::Component {
public:
    rt::Ref<rt::GameObject> m_PanelOne;
    rt::Ref<rt::GameObject> m_PanelTwo;
    rt::Ref<rt::GameObject> m_PanelThree;
    rt::Ref<rt::GameObject> m_PanelFour;
    rt::Ref<rt::Image> m_TabOne;
    rt::Ref<rt::Image> m_TabTwo;
    rt::Ref<rt::Image> m_TabThree;
    rt::Ref<rt::Image> m_TabFour;
    rt::Ref<rt::GameObject> m_MaleClothingIcon;
    rt::Ref<rt::GameObject> m_FemaleClothingIcon;
    // Set before the first frame.
    rt::Color m_SelectedColor = rt::Color::White();
    rt::Color m_NotSelectedColor{0.5f, 0.5f, 0.5f, 1.f};

    void Start() override;
    void Update() override;

    // Shows panel `number` (1 to 4) and hides the other three.
    void ShowPanel(int number);

private:
    void Paint(int selected);
};
