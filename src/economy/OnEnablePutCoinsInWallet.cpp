// Banking the run from the end screen.
#include "economy/OnEnablePutCoinsInWallet.h"

#include "climb/InGameInterfaceManager.h"
#include "climb/TowerAbility.h"
#include "runtime/log/Log.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Stops the abilities first, then has the HUD move the run's coins to the wallet. With no HUD the
// abilities still stop, but an error is logged and nothing is banked.
const bool registered = rt::RegisterComponent<OnEnablePutCoinsInWallet>("OnEnablePutCoinsInWallet").Done();
}

void OnEnablePutCoinsInWallet::Start() {
    TowerAbility::SetAllDeactivated(true);
    TowerAbility::TurnOffAllGUI();
    if (InGameInterfaceManager* hud = InGameInterfaceManager::Instance())
        hud->AddCoinsToWallet();
    else
        rt::Log::Error("OnEnablePutCoinsInWallet on '" + gameObject().name + "': no HUD to bank the run's coins");
}
