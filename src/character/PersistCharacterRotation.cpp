// Detaching the menu avatar.
#include "character/PersistCharacterRotation.h"

#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"

namespace {
// Adds up frame time in m_Timer and detaches the object once the sum reaches 0.5.
const bool registered = rt::RegisterComponent<PersistCharacterRotation>("PersistCharacterRotation")
                            .Field("m_Timer", &PersistCharacterRotation::m_Timer)
                            .Done();
}

void PersistCharacterRotation::Update() {
    m_Timer += rt::Time::deltaTime();
    // The timer is not reset, so a parent given later is dropped again at the next Update.
    if (m_Timer >= 0.5f) transform().SetParent(nullptr, true);
}
