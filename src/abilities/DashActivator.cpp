// The Dash Button's handlers.
#include "abilities/DashActivator.h"

#include "abilities/DashAbility.h"
#include "climb/ControllerBase.h"
#include "runtime/log/Log.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Passes the button's press and release on to the dash ability of the current tower controller,
// looked up anew for each event; a press without one is logged, a release is ignored.
const bool registered = rt::RegisterComponent<DashActivator>("DashActivator")
                            .Method("StartDash", &DashActivator::StartDash)
                            .Method("StopDash", &DashActivator::StopDash)
                            .Done();
}

// The cast gives nullptr both when there is no ability and when it is of another type.
DashAbility* DashActivator::playerDashAbility() { return dynamic_cast<DashAbility*>(ControllerBase::playerDashAbility()); }

void DashActivator::StartDash() {
    if (DashAbility* dash = playerDashAbility())
        dash->TryStartDash();
    else
        rt::Log::Error("Error: no dash ability component.");
}

void DashActivator::StopDash() {
    if (DashAbility* dash = playerDashAbility()) dash->StopDash();
}
