// The highlight of the colour swatches: sits on the swatch stored for a clothing part, or on that
// part's default swatch for the stored gender. The shirt's is placed when enabled; the part
// buttons ask for the others, and the swatches for the part they have just coloured.
#pragma once

#include "runtime/scene/Component.h"

class OutlineColorController : public rt::Component {
public:
    void OnEnable() override { LoadShirt(); }

    void LoadShirt();
    void LoadCape();
    void LoadPants();
    void LoadShoes();
    // The part that swatches now colour (ColorSetterNew.CurrSet); nothing for the hat or none.
    void LoadCurrent();
};
