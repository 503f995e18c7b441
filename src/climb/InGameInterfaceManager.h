// The heads-up display and the run's small economy: life icons, coin and height read-outs, the
// ascend potion's price and purchase.
#pragma once

#include "runtime/scene/Component.h"

#include <vector>

class InGameInterfaceManager : public rt::Component {
public:
    std::vector<rt::Ref<rt::GameObject>> lives;  // icon k (from 1) is entry k - 1
    float coins = 0.f;

    static InGameInterfaceManager* Instance() { return mInstance.get(); }

    void Awake() override;

    void GetCoin(float quantity);
    void AddInCoinCollectedCoins(float ammount);
    float GetCoinsCollectedInGame() const;
    // The run's coins become the whole part of (1 - percentage) x coins.
    void ReduceCoinCollectedInGame(float percentage);
    // Plays the icon's "Life" clip, then hides it. A number without an icon hides nothing.
    void RemoveLife(int lifeID);

private:
    rt::Co RemovingLife(int lifeID);
    static inline rt::Ref<InGameInterfaceManager> mInstance;
};
