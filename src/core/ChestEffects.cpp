// The chest's sound.
#include "core/ChestEffects.h"

#include "core/NewAudioManager.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Plays the chest's sound once as its object starts; an empty TreasureSound means the chest opens
// no sound at all.
const bool registered =
    rt::RegisterComponent<ChestEffects>("ChestEffects").Field("TreasureSound", &ChestEffects::TreasureSound).Done();
}

void ChestEffects::Start() {
    if (!TreasureSound.empty()) NewAudioManager::PlaySound(TreasureSound, &gameObject(), -1.f);
}
