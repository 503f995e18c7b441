// Falling off the screen.
#include "climb/OffScreenDeathDetector.h"

#include "climb/PlayerEntity.h"
#include "core/Mediator.h"
#include "runtime/render/Camera.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"

namespace {
// Times how long the avatar stays below the view and calls Die at TimeTillDeath.
const bool registered = rt::RegisterComponent<OffScreenDeathDetector>("OffScreenDeathDetector")
                            .Field("TimeTillDeath", &OffScreenDeathDetector::TimeTillDeath)
                            .Done();
}

void OffScreenDeathDetector::Update() {
    Mediator* m = Mediator::Instance();
    PlayerEntity* p = m ? m->Player.get() : nullptr;
    rt::Camera* cam = rt::Camera::main();
    if (!p || !cam) return;
    const float viewportY = cam->WorldToViewportPoint(p->transform().position()).y;
    // Viewport y is 0 at the bottom edge, so a tenth of the view's height is allowed. isDead also
    // covers reviving, so that time never counts.
    if (viewportY < -0.1f && !p->isDead())
        mTimer += rt::Time::deltaTime();
    else
        mTimer = 0.f;
    // Die does nothing during a potion flight; the timer stays full, so the call repeats each
    // frame.
    if (mTimer >= TimeTillDeath) p->Die();
}
