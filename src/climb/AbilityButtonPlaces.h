// Keeps the HUD's ability buttons on the sides of the phone's touch areas: the lightning below the
// attack area and the dash below the dash area, each in its area's lower corner and inside its
// width, so a player who swaps or narrows the areas finds each button under the thumb that
// touches for it. Placed again whenever the touch settings or the screen size change.
#pragma once

#include "runtime/scene/Component.h"

class AbilityButtonPlaces : public rt::Component {
public:
    rt::Ref<rt::GameObject> attackButton;
    rt::Ref<rt::GameObject> dashButton;
    // Canvas units from the screen's edge: the left corner's and the right one's (which leaves
    // room for the potion button in the corner).
    float leftInset = 24.f;
    float rightInset = 208.f;

    void Update() override;
    // Places both buttons now.
    void Place();

private:
    float placedShare_ = -1.f;
    bool placedSwapped_ = false;
    int placedWidth_ = 0;
    int placedHeight_ = 0;
};
