// The HUD.
#include "climb/InGameInterfaceManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "abilities/AbilityCost.h"
#include "climb/CoinTracker.h"
#include "climb/PlayerEntity.h"
#include "climb/PlayerHeightReader.h"
#include "core/Audio2DManager.h"
#include "core/ConstStrings.h"
#include "core/GameStatistics.h"
#include "core/NewAudioManager.h"
#include "core/StoredValues.h"
#include "economy/Bank.h"
#include "levels/LevelEndTrigger.h"
#include "runtime/anim/Animation.h"
#include "runtime/log/Log.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/Text.h"

namespace {
// Keeps the run's height and coins on screen and handles buying the potion. Start takes the
// starting height as the zero of the climb, resets the potion price and clears the run's coins;
// Update then derives the height, refreshes the labels and checks the height achievements. The
// run's coins live in CoinTracker, the wallet in the Bank and the potion price in the preferences.
// Buying a potion draws on both purses, and AddCoinsToWallet credits the run's coins to the bank.
const bool registered = rt::RegisterComponent<InGameInterfaceManager>("InGameInterfaceManager")
                            .Field("coinDisplay", &InGameInterfaceManager::coinDisplay)
                            .Field("heighDisplay", &InGameInterfaceManager::heighDisplay)
                            .Field("inGameCoinsDisplay", &InGameInterfaceManager::inGameCoinsDisplay)
                            .Field("potionPrice", &InGameInterfaceManager::potionPrice)
                            .Field("startPrice", &InGameInterfaceManager::startPrice)
                            .Field("lives", &InGameInterfaceManager::lives)
                            .Method("AddCoinsToWallet", &InGameInterfaceManager::AddCoinsToWallet)
                            .Done();

// The price after a reset; startPrice serves only while no price is stored.
constexpr int kFirstPrice = 5;
constexpr int kMaxPrice = 100000;
}  // namespace

void InGameInterfaceManager::Awake() {
    // The first instance to awake stays the shared one; a later one takes over only if that
    // reference has gone empty.
    if (!mInstance) mInstance = this;
}

void InGameInterfaceManager::Start() {
    if (rt::GameObject* player = rt::GameObject::FindWithTag("Player"))
        playerEntity = player->GetComponent<PlayerEntity>();
    if (playerEntity) {
        // Hides the icons above the avatar's lives: with life 1, k runs through 3 and 2 and hides
        // entries 2 and 1, while entry 0 stays.
        for (int k = 3; k >= 1 && k > playerEntity->life; --k)
            if (static_cast<size_t>(k) <= lives.size() && lives[static_cast<size_t>(k - 1)])
                lives[static_cast<size_t>(k - 1)]->SetActive(false);
    } else {
        rt::Log::Error("InGameInterfaceManager on '" + gameObject().name + "': no avatar tagged \"Player\"");
    }
    firstPosition = PlayerHeightReader::PlayerMaxHeight();
    levelWasComplete_ = LevelEndTrigger::LevelComplete;  // not this run's win
    ResetPotionPrice();
    ShowWallet();
    // When nothing is stored yet the reset above does nothing, and this read both stores
    // startPrice and shows it.
    if (potionPrice) potionPrice->SetText(text_.Default(static_cast<float>(GetPotionPrice())));
    CoinTracker::NumCoins = 0.f;
}

void InGameInterfaceManager::Update() {
    // Counts only the flag's rise from false to true: a flag already set at Start must first fall
    // before a win registers. That is why the previous value is refreshed every frame.
    if (LevelEndTrigger::LevelComplete && !levelWasComplete_) wonInThisRun_ = true;
    levelWasComplete_ = LevelEndTrigger::LevelComplete;
    // The climb ends where the level is won: bounces on the roof add nothing to it.
    if (!wonInThisRun_) height = PlayerHeightReader::PlayerMaxHeight() - firstPosition;
    if (inGameCoinsDisplay) inGameCoinsDisplay->SetText(text_.Default(CoinTracker::NumCoins));
    if (heighDisplay) heighDisplay->SetText(text_.OneDecimal(height));
    ShowWallet();
    AchievementsCheck();
}

void InGameInterfaceManager::ShowWallet() {
    if (coinDisplay) coinDisplay->SetText(text_.Default(Bank::Instance().GetWalletMoney()));
}

// Coins picked up here also count as earned in the statistics; AddInCoinCollectedCoins raises the
// run's spendable coins alone.
void InGameInterfaceManager::GetCoin(float quantity) {
    coins += quantity;
    CoinTracker::NumCoins += quantity;
    GameStatistics::Add(GameStatistics::kCoinsEarned, quantity);
}

void InGameInterfaceManager::AddInCoinCollectedCoins(float ammount) { CoinTracker::NumCoins += ammount; }
float InGameInterfaceManager::GetCoinsCollectedInGame() const { return CoinTracker::NumCoins; }

void InGameInterfaceManager::ReduceCoinCollectedInGame(float percentage) {
    // Truncated to whole coins: taking 0.25 of 10 leaves 7.5, stored as 7.
    CoinTracker::NumCoins = std::trunc((1.f - percentage) * CoinTracker::NumCoins);
}

void InGameInterfaceManager::RemoveLife(int lifeID) {
    StartSequence(RemovingLife(lifeID));
    // The sound also comes for a number without an icon, as the range is checked inside the
    // coroutine.
    NewAudioManager::PlaySound("LoseLife", &gameObject(), -1.f);
}

rt::Co InGameInterfaceManager::RemovingLife(int lifeID) {
    // Stored lives above the icons can come from older saves or other item values.
    if (lifeID < 1 || lifeID > static_cast<int>(lives.size()) || !lives[static_cast<size_t>(lifeID - 1)]) {
        rt::Log::Info("No life icon " + std::to_string(lifeID) + " to remove");
        co_return;
    }
    // Held as references because the icon or its animation may be destroyed during the wait; both
    // are tested again before use. Without an animation the loop ends at once and the icon is
    // hidden right away.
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

int InGameInterfaceManager::GetPotionPrice() {
    if (!rt::Prefs::HasKey(ConstStrings::AscendPotionPrice)) {
        rt::Prefs::SetInt(ConstStrings::AscendPotionPrice, startPrice);
        return startPrice;
    }
    return StoredValues::GetInt(ConstStrings::AscendPotionPrice, startPrice);
}

void InGameInterfaceManager::UpdatePotionPrice() {
    if (!rt::Prefs::HasKey(ConstStrings::AscendPotionPrice)) return;
    const int p = GetPotionPrice();
    int next = 0;
    // Prices other than 5 and 125 double, so 3125 gives 6250. The test works in 64 bits so that a
    // huge stored value cannot overflow it: 50000 gives 100000, while 50001 would give 100002 and
    // is held at 100000.
    if (p == 5)
        next = 125;
    else if (p == 125)
        next = 3125;
    else
        next = static_cast<long long>(p) * 2 <= kMaxPrice ? p * 2 : kMaxPrice;
    if (potionPrice) potionPrice->SetText(text_.Default(static_cast<float>(next)));
    rt::Prefs::SetInt(ConstStrings::AscendPotionPrice, next);
}

void InGameInterfaceManager::ResetPotionPrice() {
    if (!rt::Prefs::HasKey(ConstStrings::AscendPotionPrice) || !potionPrice) return;
    potionPrice->SetText("5");
    rt::Prefs::SetInt(ConstStrings::AscendPotionPrice, kFirstPrice);
}

bool InGameInterfaceManager::BuyPotion() {
    const int price = GetPotionPrice();
    Bank& bank = Bank::Instance();
    // Both purses count together: 3 coins of the run and 4 in the wallet cover a price of 5.
    if (CoinTracker::NumCoins + bank.GetWalletMoney() < static_cast<float>(price)) {
        Audio2DManager::PlayInvalidSound();
        return false;
    }
    // The payment and the next price are saved together.
    rt::Prefs::Batch batch;
    GameStatistics::Add(GameStatistics::kPotions);
    AbilityCost::Pay(static_cast<float>(price));
    UpdatePotionPrice();
    return true;
}

void InGameInterfaceManager::AddCoinsToWallet() {
    // The label is let go after showing 0, so that Update stops writing NumCoins, which is not
    // cleared here, over it.
    if (inGameCoinsDisplay) {
        inGameCoinsDisplay->SetText("0");
        inGameCoinsDisplay.reset();
    }
    Bank& bank = Bank::Instance();
    rt::Prefs::Batch batch;
    bank.SetWalletMoney(bank.GetWalletMoney() + CoinTracker::NumCoins);
    bank.SetInGameCollectedMoney(bank.GetInGameCollectedMoney() + CoinTracker::NumCoins);
}

void InGameInterfaceManager::AchievementsCheck() {
    const std::string& scene = rt::Engine::Get().activeSceneName();
    if (scene != "Endless" && scene != "Endless_Harder") return;
    // Measured afresh rather than taken from the height field, which stops following the climb
    // after a win.
    const float h = PlayerHeightReader::PlayerMaxHeight() - firstPosition;
    // The marks are not exclusive: at 850 the first two both pass. The calls repeat on each frame
    // above a mark, so ActivateAchievement has to bear being called again.
    if (h >= 300.f) achievementThreeHundredFeet.ActivateAchievement();
    if (h >= 800.f) achievementEightHundredFeet.ActivateAchievement();
    if (h >= 9000.f) achievementNineThousandFeet.ActivateAchievement();
}
