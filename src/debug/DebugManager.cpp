// The bank's debug label.
#include "debug/DebugManager.h"

#include "economy/Bank.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/Text.h"

#include <cmath>
#include <string>

namespace {
const bool registered = rt::RegisterComponent<DebugManager>("DebugManager")
                            .Field("BankMoney", &DebugManager::BankMoney)
                            .Method("RefreshBankMoney", &DebugManager::RefreshBankMoney)
                            .Done();
}  // namespace

void DebugManager::RefreshBankMoney() {
    // The deposit is held at 9999999 or less, so the whole part fits an int.
    if (BankMoney) BankMoney->SetText(std::to_string(static_cast<int>(std::trunc(Bank::Instance().GetDepositMoney()))));
}
