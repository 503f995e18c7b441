// Shows its own object when the bank's deposit, grown by one interval of its tier's interest, comes
// to at least 1 gold. The object is already shown whenever this runs, so it changes nothing seen.
#pragma once

#include "runtime/scene/Component.h"

class BringUpPopUp : public rt::Component {
public:
    void Start() override;
};
