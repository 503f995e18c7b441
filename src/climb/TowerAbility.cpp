// Reaching the abilities on the tower's object.
#include "climb/TowerAbility.h"

#include "climb/ControllerManager.h"
#include "core/Mediator.h"

namespace {
// Applies one call to each TowerAbility on the object of the Mediator's Tower, looked up anew
// every time. Callers need not know which abilities exist, and without a Mediator or tower nothing
// happens.
template <class F>
void ForEachAbility(F f) {
    const Mediator* m = Mediator::Instance();
    if (!m || !m->Tower) return;
    m->Tower->gameObject().ForEachComponent<TowerAbility>(f);
}
}  // namespace

void TowerAbility::SetAllDeactivated(bool deactivated) {
    ForEachAbility([deactivated](TowerAbility& a) { a.SetDeactivated(deactivated); });
}

void TowerAbility::TurnOffAllGUI() {
    ForEachAbility([](TowerAbility& a) { a.TurnOffGUI(); });
}
