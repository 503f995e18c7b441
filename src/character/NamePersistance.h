// Shows the stored character name in the text label on its object, as plain text.
#pragma once

#include "runtime/scene/Component.h"

namespace rt {
class Text;
}

class NamePersistance : public rt::Component {
public:
    rt::Ref<rt::Text> nameTextComponent;

    void Start() override;
};
