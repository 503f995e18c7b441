// The ascend potion's button and key: greyed while the potion is unaffordable; buying starts the
// avatar's potion flight.
#pragma once

#include <string>

#include "runtime/input/Input.h"
#include "runtime/scene/Component.h"

namespace rt {
class Button;
class Image;
class Text;
}  // namespace rt

class PotionButton : public rt::Component {
public:
    rt::Key keyToActivate = rt::Key::S;
    std::string PotionSound;  // effect name
    rt::Ref<rt::Button> theAscendButton;
    rt::Ref<rt::Image> ascendBackground;
    rt::Ref<rt::Image> ascendIcon;
    rt::Ref<rt::Text> priceLabel;
    rt::Ref<rt::Image> coinIcon;             // optional
    rt::Ref<rt::GameObject> _tutorialArrow;  // optional
    bool m_IsDisabled = false;

    void Start() override;
    void Update() override;

    void OnClick();
    void DoWork();

private:
    static bool Affordable();
    // Interactable and full grey level when affordable, greyed to 0.5 otherwise.
    void ShowAffordable(bool affordable);
    // In the run, not reviving nor already flying, and the level not yet won.
    static bool AvatarCanDrink();
};
