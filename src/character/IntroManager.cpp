// Gendered objects of an introduction.
#include "character/IntroManager.h"

#include "character/GenderTracker.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Reads the stored gender once at start and deactivates the other gender's object; the chosen one
// is not activated, so it must already be active, and an empty reference is ignored.
const bool registered = rt::RegisterComponent<IntroManager>("IntroManager")
                            .Field("m_Male", &IntroManager::m_Male)
                            .Field("m_Female", &IntroManager::m_Female)
                            .Done();
}

void IntroManager::Start() {
    if (rt::GameObject* other = GenderTracker::StoredIsFemale() ? m_Male.get() : m_Female.get()) other->SetActive(false);
}
