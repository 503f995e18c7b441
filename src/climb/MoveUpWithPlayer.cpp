// Follows the best height upward.
#include "climb/MoveUpWithPlayer.h"

#include "climb/PlayerHeightReader.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Lifts the object as PlayerHeightReader's best height grows. Start must run after that height has
// been set, since the gap kept here is measured from it.
const bool registered = rt::RegisterComponent<MoveUpWithPlayer>("MoveUpWithPlayer")
                            .Field("MaintainOffset", &MoveUpWithPlayer::MaintainOffset)
                            .Field("isActive", &MoveUpWithPlayer::isActive)
                            .Done();
}

void MoveUpWithPlayer::Start() {
    if (MaintainOffset) m_offset = transform().position().y - PlayerHeightReader::PlayerMaxHeight();
}

void MoveUpWithPlayer::Update() {
    if (!isActive) return;
    const float best = PlayerHeightReader::PlayerMaxHeight();
    glm::vec3 p = transform().position();
    // An object at 30 with the best at 10 has an offset of 20; a best of 12 passes 30 - 20, so it
    // moves to 32.
    if (best > p.y || (MaintainOffset && best > p.y - m_offset)) {
        p.y = MaintainOffset ? best + m_offset : best;
        transform().SetPosition(p);
    }
}
