// A clothing-part button of the colour panel: the swatches colour its part from now on.
#pragma once

#include "character/ColorSetterNew.h"
#include "runtime/scene/Component.h"

class SetObjectToSet : public rt::Component {
public:
    ColorSetterNew::ObjectToSet Type = ColorSetterNew::ObjectToSet::None;

    void OnClick() { ColorSetterNew::CurrSet = Type; }
};
