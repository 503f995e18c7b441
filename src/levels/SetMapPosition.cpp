// Placing the level map.
#include "levels/SetMapPosition.h"

#include "runtime/log/Log.h"
#include "runtime/physics/Collider.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Chooses a marker from the state of the colliders and sets the map's x from that marker's
// position. MapMarker sets those colliders in Awake, which is why they are read no earlier than
// Start. The marker's object name then picks out the levels that need another position or none.
const bool registered = rt::RegisterComponent<SetMapPosition>("SetMapPosition")
                            .Field("m_Levels", &SetMapPosition::m_Levels)
                            .Field("m_LastLevelCompleted", &SetMapPosition::m_LastLevelCompleted)
                            .Done();

bool ColliderEnabled(const rt::GameObject* marker) {
    // A missing marker or collider counts as not completed, which ends the run of markers in
    // Start.
    const rt::Collider* c = marker ? marker->GetComponent<rt::Collider>() : nullptr;
    return c && c->enabled();
}
}  // namespace

void SetMapPosition::Start() {
    for (const auto& marker : m_Levels) {
        // Stops at the first gap: with colliders on, on, off, on, the second marker is taken.
        if (!ColliderEnabled(marker.get())) break;
        m_LastLevelCompleted = marker;
    }
    if (!m_LastLevelCompleted) {
        rt::Log::Error("SetMapPosition on '" + gameObject().name + "': the first marker has no enabled collider");
        return;
    }
    const std::string& name = m_LastLevelCompleted->name;
    // The last world's levels would scroll the map past its end: the tenth marker shows it whole.
    if (name == "Level15" || name == "Level14" || name == "Level13") {
        if (m_Levels.size() < 10 || !m_Levels[9]) {
            rt::Log::Error("SetMapPosition on '" + gameObject().name + "': fewer than ten markers");
            return;
        }
        SetPosition(*m_Levels[9], 0.1f);
    } else if (name != "Level1") {
        // Level1 is left out, so the map stays where the scene put it.
        SetPosition(*m_LastLevelCompleted, 0.f);
    }
}

void SetMapPosition::SetPosition(const rt::GameObject& lastLevelCompleted, float adjustment) {
    const glm::vec3 own = transform().position();
    // The x is replaced, not shifted: with the map at 0 and a marker at 30 the map goes to -30,
    // which brings a marker that moves with it to 0. The sum relies on the map standing at x = 0
    // beforehand.
    transform().SetPosition({adjustment - lastLevelCompleted.transform().position().x, own.y, own.z});
}
