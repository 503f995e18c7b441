// Hot lava marks.
#include "climb/HazardMarker.h"

#include "climb/LavaPlatform.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Finds the lava platform on its own object at the start, then carries its IsKiller flag over to
// the marker's active state every frame.
const bool registered =
    rt::RegisterComponent<HazardMarker>("HazardMarker").Field("marker", &HazardMarker::marker).Done();
}

void HazardMarker::Start() {
    lava_ = GetComponent<LavaPlatform>();
    // Hidden here first, since Update leaves the mark alone when no lava platform was found.
    if (marker) marker->SetActive(false);
}

void HazardMarker::Update() {
    rt::GameObject* m = marker.get();
    if (!m || !lava_) return;
    const bool hot = lava_->IsKiller;
    if (m->activeSelf() != hot) m->SetActive(hot);
}
