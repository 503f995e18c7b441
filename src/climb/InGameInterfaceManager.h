// The heads-up display and the run's small economy: life icons, coin, wallet and height read-outs,
// the ascend potion's price and purchase, and the endless mode's height achievements.
#pragma once

#include <vector>

#include "core/NumberText.h"
#include "runtime/scene/Component.h"
#include "social/Achievement.h"

namespace rt {
class Text;
}
class PlayerEntity;

class InGameInterfaceManager : public rt::Component {
public:
    rt::Ref<rt::Text> coinDisplay;         // the wallet
    rt::Ref<rt::Text> heighDisplay;        // optional: the climbed height
    rt::Ref<rt::Text> inGameCoinsDisplay;  // optional: the run's coins
    float height = 0.f;                    // PlayerMaxHeight - firstPosition, until the level is won
    rt::Ref<rt::Text> potionPrice;
    int startPrice = 5;                          // price when none is stored
    std::vector<rt::Ref<rt::GameObject>> lives;  // icon k (from 1) is entry k - 1
    float coins = 0.f;                           // all coins picked up through GetCoin
    static inline float firstPosition = 0.f;
    rt::Ref<PlayerEntity> playerEntity;
    Achievement achievementThreeHundredFeet = Achievement::FromCatalogue(AchievementNumber::ThreeHundredFeet);
    Achievement achievementEightHundredFeet = Achievement::FromCatalogue(AchievementNumber::EightHundredFeet);
    Achievement achievementNineThousandFeet = Achievement::FromCatalogue(AchievementNumber::NineThousandFeet);

    static InGameInterfaceManager* Instance() { return mInstance.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;

    void GetCoin(float quantity);
    void AddInCoinCollectedCoins(float ammount);
    float GetCoinsCollectedInGame() const;
    // The run's coins become the whole part of (1 - percentage) x coins.
    void ReduceCoinCollectedInGame(float percentage);
    // Plays the icon's "Life" clip, then hides it. A number without an icon hides nothing.
    void RemoveLife(int lifeID);

    // The stored price, storing startPrice first when there is none.
    int GetPotionPrice();
    // 5 -> 125 -> 3125, then doubling up to 100000 (only once a price is stored).
    void UpdatePotionPrice();
    // Back to 5 at the start of a run (only once a price is stored and with a price label).
    void ResetPotionPrice();
    // Pays the price from the run's coins, the wallet only for the rest; false (with the refusal
    // sound) when both together fall short.
    bool BuyPotion();
    // Banks the run's coins into the wallet and the bank's tally of gathered gold.
    void AddCoinsToWallet();
    // The level was won during this run (the flag it reads may be left over from a scene before:
    // a dragon's death sets it, and only a roof clears it).
    bool WonInThisRun() const { return wonInThisRun_; }
    void AchievementsCheck();

private:
    rt::Co RemovingLife(int lifeID);
    void ShowWallet();

    static inline rt::Ref<InGameInterfaceManager> mInstance;
    NumberText text_;
    bool levelWasComplete_ = false;
    bool wonInThisRun_ = false;
};
