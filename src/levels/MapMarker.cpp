// The level map's scroll markers.
#include "levels/MapMarker.h"

#include "levels/LevelFlags.h"
#include "runtime/log/Log.h"
#include "runtime/physics/Collider.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Reads the saved progress once, as each marker awakens, and mirrors it in the marker's collider,
// so that code running from Start onwards can query the collider.
const bool registered =
    rt::RegisterComponent<MapMarker>("MapMarker").Field("m_Level", &MapMarker::m_Level).Done();
}

bool MapMarker::LevelCompleted(int level) {
    // The last level has no successor whose unlocking could show it; level 3, by contrast, counts
    // as completed once level 4 is unlocked.
    if (level == LevelFlags::kLevels) return rt::Prefs::GetInt(LevelFlags::kStoryModeCompleted) == 1;
    return LevelFlags::IsUnlocked(level + 1);
}

void MapMarker::Awake() {
    if (auto* c = GetComponent<rt::Collider>())
        c->SetEnabled(LevelCompleted(m_Level));
    else
        rt::Log::Error("MapMarker on '" + gameObject().name + "': no collider to mark the level with");
}
