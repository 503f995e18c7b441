// The HUD.
#include "climb/InGameInterfaceManager.h"

#include "climb/CoinTracker.h"
#include "core/NewAudioManager.h"
#include "runtime/anim/Animation.h"
#include "runtime/log/Log.h"
#include "runtime/scene/TypeRegistry.h"

#include <cmath>

namespace {
const bool registered = rt::RegisterComponent<InGameInterfaceManager>("InGameInterfaceManager")
                            .Field("lives", &InGameInterfaceManager::lives)
                            .Done();
}

void InGameInterfaceManager::Awake() {
    if (!mInstance) mInstance = this;
}

void InGameInterfaceManager::GetCoin(float quantity) {
    coins += quantity;
    CoinTracker::NumCoins += quantity;
}

void InGameInterfaceManager::AddInCoinCollectedCoins(float ammount) { CoinTracker::NumCoins += ammount; }
float InGameInterfaceManager::GetCoinsCollectedInGame() const { return CoinTracker::NumCoins; }

void InGameInterfaceManager::ReduceCoinCollectedInGame(float percentage) {
    CoinTracker::NumCoins = std::trunc((1.f - percentage) * CoinTracker::NumCoins);
}

void InGameInterfaceManager::RemoveLife(int lifeID) {
    StartSequence(RemovingLife(lifeID));
    NewAudioManager::PlaySound("LoseLife", &gameObject(), -1.f);
}

rt::Co InGameInterfaceManager::RemovingLife(int lifeID) {
    // Stored lives above the icons can come from older saves or other item values.
    if (lifeID < 1 || lifeID > static_cast<int>(lives.size()) || !lives[static_cast<size_t>(lifeID - 1)]) {
        rt::Log::Info("No life icon " + std::to_string(lifeID) + " to remove");
        co_return;
    }
    rt::Ref<rt::GameObject> icon = lives[static_cast<size_t>(lifeID - 1)];
    rt::Ref<rt::Animation> anim = icon->GetComponent<rt::Animation>();
    if (anim) anim->Play("Life");
    for (;;) {
        const bool playing = anim && anim->isPlaying();
        if (!playing) break;
        auto next = rt::NextFrame();
        co_await next;
    }
    if (icon) icon->SetActive(false);
}
