// Emptying the wallet for testing.
#include "economy/Debug_ClearCoin.h"

#include "economy/Bank.h"
#include "runtime/log/Log.h"
#include "runtime/platform/Platform.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Sets the stored wallet to 0 through the bank, leaving the deposit and the gathered tally as they
// are; outside developer mode it only logs and returns.
const bool registered = rt::RegisterComponent<Debug_ClearCoin>("Debug_ClearCoin").Done();
}

void Debug_ClearCoin::Start() {
    if (!rt::Platform::DeveloperMode()) {
        rt::Log::Info("Debug_ClearCoin on '" + gameObject().name + "' left the wallet alone: not in developer mode");
        return;
    }
    Bank::Instance().SetWalletMoney(0.f);
}
