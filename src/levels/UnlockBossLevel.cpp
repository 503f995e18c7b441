// Unlocking a boss level from its climb.
#include "levels/UnlockBossLevel.h"

#include "levels/LevelFlags.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Unlocks the configured level as soon as a collider enters the trigger.
const bool registered = rt::RegisterComponent<UnlockBossLevel>("UnlockBossLevel")
                            .Field("m_LevelToUnlock", &UnlockBossLevel::m_LevelToUnlock)
                            .Done();
}

void UnlockBossLevel::OnTriggerEnter(rt::Collider&) {
    // Zero is divisible by 4 as well, so the first test is what keeps the default from unlocking
    // anything.
    if (m_LevelToUnlock > 0 && m_LevelToUnlock % 4 == 0) LevelFlags::Unlock(m_LevelToUnlock);
}
