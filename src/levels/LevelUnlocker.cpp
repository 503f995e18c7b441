// Level unlocking on request.
#include "levels/LevelUnlocker.h"

#include "levels/LevelFlags.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Registers UnlockLevel by name so scene events can call it; LevelFlags does the range check and
// the storing.
const bool registered =
    rt::RegisterComponent<LevelUnlocker>("LevelUnlocker").Method("UnlockLevel", &LevelUnlocker::UnlockLevel).Done();
}

void LevelUnlocker::UnlockLevel(int level) { LevelFlags::Unlock(level); }
