// Timed removal with a blinking lead-in.
#include "climb/DieAfterTime.h"

#include "core/FlashObject.h"
#include "runtime/render/Renderer.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
const bool registered = rt::RegisterComponent<DieAfterTime>("DieAfterTime")
                            .Field("DeathTimer", &DieAfterTime::DeathTimer)
                            .Field("FlashStartTimer", &DieAfterTime::FlashStartTimer)
                            .Field("flash", &DieAfterTime::flash)
                            .Done();
}

void DieAfterTime::Start() {
    DeathTimer.activateTimer();
    FlashStartTimer.activateTimer();
}

void DieAfterTime::Update() {
    if (DeathTimer.checkTimer()) {
        rt::Destroy(&gameObject());
        return;
    }
    // The first flash waits for FlashStartTimer; an ended flash is begun again at once.
    if (!flash || flash->IsFlashing || !FlashStartTimer.checkTimer()) return;
    if (rt::Renderer* r = GetComponentInChildren<rt::Renderer>()) flash->DoFlash(false, r);
}
