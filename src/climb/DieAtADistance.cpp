// Removal of what the climb left behind.
#include "climb/DieAtADistance.h"

#include "climb/PlayerHeightReader.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Polls the object's world height against the best height, so an avatar falling back down does not
// delay the removal.
const bool registered =
    rt::RegisterComponent<DieAtADistance>("DieAtADistance").Field("DieDistance", &DieAtADistance::DieDistance).Done();
}

void DieAtADistance::Update() {
    // With DieDistance 50 and a best height of 120, an object at 69 goes (51 > 50) and one at 70
    // stays.
    if (PlayerHeightReader::PlayerMaxHeight() - transform().position().y > DieDistance) rt::Destroy(&gameObject());
}
