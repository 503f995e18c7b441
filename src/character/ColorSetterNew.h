// A colour swatch: colours the clothing part now chosen (CurrSet, shared by every swatch) with its
// own image's colour, remembers itself as that part's swatch, and shows it on the avatar.
#pragma once

#include "runtime/scene/Color.h"
#include "runtime/scene/Component.h"

class ColorSetterNew : public rt::Component {
public:
    enum class ObjectToSet : int { None = 0, Hat = 1, Shoes = 2, Cape = 3, Shirt = 4, Pants = 5 };

    static inline ObjectToSet CurrSet = ObjectToSet::Shirt;

    rt::Color colorToSet;
    rt::Ref<rt::GameObject> Male;
    rt::Ref<rt::GameObject> Female;
    rt::Ref<rt::GameObject> Player;

    void Start() override;

    void OnClick();
};
