// Buying and drinking the ascend potion.
#include "climb/PotionButton.h"

#include "climb/CoinTracker.h"
#include "climb/InGameInterfaceManager.h"
#include "climb/Pause.h"
#include "climb/PlayerEntity.h"
#include "core/Mediator.h"
#include "core/NewAudioManager.h"
#include "economy/Bank.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace {
// Sells the ascend potion and sends the avatar into its flight. Update repaints the button
// whenever affordability changes and then looks for the key, while OnClick is the second way in.
// Both ways keep one order: no pause, an avatar able to drink, then BuyPotion on the interface,
// whose true result leads to DoWork. Affordability drives the look of the button; the purchase
// itself hangs on what BuyPotion returns.
const bool registered = rt::RegisterComponent<PotionButton>("PotionButton")
                            .Field("keyToActivate", &PotionButton::keyToActivate)
                            .Field("PotionSound", &PotionButton::PotionSound)
                            .Field("theAscendButton", &PotionButton::theAscendButton)
                            .Field("ascendBackground", &PotionButton::ascendBackground)
                            .Field("ascendIcon", &PotionButton::ascendIcon)
                            .Field("priceLabel", &PotionButton::priceLabel)
                            .Field("coinIcon", &PotionButton::coinIcon)
                            .Field("_tutorialArrow", &PotionButton::_tutorialArrow)
                            .Method("OnClick", &PotionButton::OnClick)
                            .Done();

// Looked up afresh on each call, so no pointer is kept here between frames. Null without a
// Mediator or a player, which callers must test for.
PlayerEntity* Avatar() {
    const Mediator* m = Mediator::Instance();
    return m ? m->Player.get() : nullptr;
}
}  // namespace

bool PotionButton::Affordable() {
    InGameInterfaceManager* hud = InGameInterfaceManager::Instance();
    // Without the interface there is no price to compare with, so the potion counts as
    // unaffordable and the button is shown grey.
    if (!hud) return false;
    // Both balances count together and meeting the price exactly is enough: 30 coins and 70 in the
    // wallet afford a potion of 100.
    return CoinTracker::NumCoins + Bank::Instance().GetWalletMoney() >= static_cast<float>(hud->GetPotionPrice());
}

bool PotionButton::AvatarCanDrink() {
    const PlayerEntity* p = Avatar();
    // Not once the run is over (the win screen puts the avatar away without a death, and a potion
    // there spent the banked coins a second time), nor once the level is won: the climb is done.
    const InGameInterfaceManager* hud = InGameInterfaceManager::Instance();
    // A missing avatar refuses the drink, whereas a missing interface merely drops the test for a
    // won level. IsGoingUp keeps a second potion from being paid for in mid-flight.
    return p && p->InRun() && !(hud && hud->WonInThisRun()) && !p->IsGoingUp && !p->m_IsReviving;
}

void PotionButton::ShowAffordable(bool affordable) {
    // Records the state being shown, which Update compares against; it has to change together with
    // the colours below.
    m_IsDisabled = !affordable;
    if (theAscendButton) theAscendButton->interactable = affordable;
    const float g = affordable ? 1.f : 0.5f;
    const rt::Color grey{g, g, g, 1.f};
    if (ascendBackground) ascendBackground->color = grey;
    if (ascendIcon) ascendIcon->color = grey;
    if (priceLabel) priceLabel->color = grey;
    if (coinIcon) coinIcon->color = grey;
}

// Paints without comparing first: m_IsDisabled begins as false, so Update alone would leave an
// affordable button just as the scene set it.
void PotionButton::Start() { ShowAffordable(Affordable()); }

void PotionButton::Update() {
    const bool affordable = Affordable();
    // The two flags are opposites, so equal values mean the display is out of date: affordable now
    // (true) but still shown disabled (true) calls for a repaint.
    if (affordable == m_IsDisabled) ShowAffordable(affordable);
    // Placed after the repaint, so the button's look keeps following the money during a pause
    // while the key is ignored.
    if (Pause::m_IsPaused) return;
    if (!AvatarCanDrink() || !rt::Input::GetKeyDown(keyToActivate)) return;
    InGameInterfaceManager* hud = InGameInterfaceManager::Instance();
    // Buying comes last, so a press that fails an earlier test costs nothing.
    if (hud && hud->BuyPotion()) DoWork();
}

void PotionButton::OnClick() {
    if (Pause::m_IsPaused || !AvatarCanDrink()) return;
    InGameInterfaceManager* hud = InGameInterfaceManager::Instance();
    if (hud && hud->BuyPotion()) DoWork();
}

// Takes no money itself, so callers must have a successful BuyPotion behind them.
void PotionButton::DoWork() {
    if (_tutorialArrow) _tutorialArrow->SetActive(false);
    NewAudioManager::PlaySound(PotionSound, &gameObject(), -1.f);
    if (Pause::m_IsPaused) return;
    if (PlayerEntity* p = Avatar()) p->SetPotionActive(true);
}
