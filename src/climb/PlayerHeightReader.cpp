// The running best height of the avatar.
#include "climb/PlayerHeightReader.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
// Tracks the avatar's greatest height in a static value, readable without an instance.
const bool registered =
    rt::RegisterComponent<PlayerHeightReader>("PlayerHeightReader").Field("Player", &PlayerHeightReader::Player).Done();
}

void PlayerHeightReader::Awake() {
    // The static value outlives a scene, so it restarts from the avatar's height.
    if (Player) s_PlayerMaxHeight = Player->transform().position().y;
}

void PlayerHeightReader::Update() {
    if (!Player) return;
    const float y = Player->transform().position().y;
    if (y > s_PlayerMaxHeight) s_PlayerMaxHeight = y;
}
