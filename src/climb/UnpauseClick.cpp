// Leaving a tutorial panel's stop.
#include "climb/UnpauseClick.h"

#include "climb/ControllerBase.h"
#include "climb/ControllerManager.h"
#include "climb/TowerAbility.h"
#include "core/Mediator.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"

namespace {
// Lifts a stop by clearing the controller's stopRotation, reactivating the tower's abilities and
// setting the time scale back to 1. Each step stands alone: without a tower or controller the
// later ones still run.
const bool registered =
    rt::RegisterComponent<UnpauseClick>("UnpauseClick").Method("OnClick", &UnpauseClick::OnClick).Done();
}

void UnpauseClick::OnClick() {
    if (const Mediator* m = Mediator::Instance(); m && m->Tower)
        if (ControllerBase* c = m->Tower->GetTowerController()) c->stopRotation = false;
    TowerAbility::SetAllDeactivated(false);
    rt::Time::SetTimeScale(1.f);
}
