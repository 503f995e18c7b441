// On the root of a customisation panel: the avatar the panel dresses, named once where the panel
// is placed rather than on each of its selectors. When created it gives every selector below it
// that names no avatar this `Player`, and every swatch its "Male" and "Female" children.
#pragma once

#include "runtime/scene/Component.h"

class WardrobeTarget : public rt::Component {
public:
    rt::Ref<rt::GameObject> Player;

    void Awake() override;
};
