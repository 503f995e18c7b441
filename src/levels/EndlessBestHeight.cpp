// The endless climb's best height.
#include "levels/EndlessBestHeight.h"

#include <algorithm>

#include "climb/InGameInterfaceManager.h"
#include "core/NumberText.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/Text.h"

namespace {
// On Start, compares the run's height with the record stored for the active scene, so each endless
// scene has its own record. The larger value is kept in m_Best and put on the label.
const bool registered = rt::RegisterComponent<EndlessBestHeight>("EndlessBestHeight")
                            .Field("m_Manager", &EndlessBestHeight::m_Manager)
                            .Done();
}

void EndlessBestHeight::Start() {
    const InGameInterfaceManager* manager = m_Manager ? m_Manager.get() : InGameInterfaceManager::Instance();
    const float height = manager ? manager->height : 0.f;
    const std::string key = KeyFor(rt::Engine::Get().activeSceneName());
    const float stored = rt::Prefs::GetFloat(key, 0.f);
    m_Best = std::max(stored, height);
    // Written only when beaten: 123.4 over a stored 120 is saved, an equal height is not.
    if (height > stored) rt::Prefs::SetFloat(key, m_Best);
    NumberText number;
    if (auto* label = GetComponent<rt::Text>()) label->SetText(std::string(number.OneDecimal(m_Best)) + " ft");
}
