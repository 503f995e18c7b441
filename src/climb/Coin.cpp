// Coins.
#include "climb/Coin.h"

#include "climb/ControllerManager.h"
#include "climb/DieAfterTime.h"
#include "climb/InGameInterfaceManager.h"
#include "core/FlashObject.h"
#include "core/Mediator.h"
#include "core/NewAudioManager.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/Renderer.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// A touch by the avatar pays the coin out and starts DestroyParticle, which hides the coin, shows
// the effect for a second and destroys both. A touch of a platform stops the coin and starts its
// timer instead. A coin at rest can still be collected, so the pick-up also has to call off what
// HitPlat began.
const bool registered = rt::RegisterComponent<Coin>("Coin")
                            .Field("SoundToPlay", &Coin::SoundToPlay)
                            .Field("Worth", &Coin::Worth)
                            .Field("coinGetParticle", &Coin::coinGetParticle)
                            .Field("renderComponent", &Coin::renderComponent)
                            .Done();
}

// Replaces whatever the field held; it stays null when no renderer is found, which DestroyParticle
// allows for.
void Coin::Start() { renderComponent = GetComponentInChildren<rt::Renderer>(); }

void Coin::OnTriggerEnter(rt::Collider& other) {
    if (other.gameObject().CompareTag("Player")) {
        NewAudioManager::PlaySound(SoundToPlay, &gameObject(), -1.f);
        if (InGameInterfaceManager* hud = InGameInterfaceManager::Instance()) hud->GetCoin(Worth);
        StartSequence(DestroyParticle());
    }
    if (other.gameObject().CompareTag("Platform")) HitPlat();
}

void Coin::HitPlat() {
    if (auto* rb = GetComponent<rt::Rigidbody>()) {
        // Zeroing the velocity alone would not do: gravity would set the coin falling again.
        rb->useGravity = false;
        rb->SetVelocity(glm::vec3(0.f));
    }
    if (auto* death = GetComponent<DieAfterTime>()) death->SetEnabled(true);
}

rt::Co Coin::DestroyParticle() {
    // At once, so that the coin cannot be collected a second time.
    if (auto* c = GetComponent<rt::Collider>()) c->SetEnabled(false);
    // A coin picked up while it blinked on a platform neither blinks back into view nor dies by
    // its timer before this sequence has removed the pick-up effect.
    if (auto* death = GetComponent<DieAfterTime>()) {
        death->SetEnabled(false);
        if (death->flash) {
            death->flash->StopAllSequences();
            death->flash->IsFlashing = false;
        }
    }
    if (renderComponent) renderComponent->SetEnabled(false);
    if (coinGetParticle) {
        mCoinGetParticle = rt::InstantiatePooled(*coinGetParticle, transform().position(), transform().rotation());
        // As a child of the tower the effect turns with it rather than hanging where the coin was
        // picked up.
        if (const Mediator* m = Mediator::Instance(); m && m->Tower)
            mCoinGetParticle->transform().SetParent(&m->Tower->transform(), true);
    }
    // The hidden coin has to outlast this wait, since the lines after it are what remove the
    // effect.
    auto wait = rt::WaitSeconds(1.f);
    co_await wait;
    if (mCoinGetParticle) rt::Destroy(mCoinGetParticle.get());
    rt::Destroy(&gameObject());
}
