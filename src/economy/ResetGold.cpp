// Filling the wallet for testing.
#include "economy/ResetGold.h"

#include "economy/Bank.h"
#include "runtime/log/Log.h"
#include "runtime/platform/Platform.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Overwrites the wallet amount in the shared Bank when clicked; the developer mode test is made in
// Start to hide the button and again in OnClick to refuse the call.
const bool registered =
    rt::RegisterComponent<ResetGold>("ResetGold").Method("OnClick", &ResetGold::OnClick).Done();
}

void ResetGold::Start() {
    if (!rt::Platform::DeveloperMode()) gameObject().SetActive(false);
}

void ResetGold::OnClick() {
    if (!rt::Platform::DeveloperMode()) return;
    rt::Log::Info("clicked");
    Bank::Instance().SetWalletMoney(1000.f);
}
