// Filling the bank for testing.
#include "economy/ResetBank.h"

#include <cmath>

#include "core/NumberText.h"
#include "economy/Bank.h"
#include "runtime/log/Log.h"
#include "runtime/platform/Platform.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/Text.h"

namespace {
// Sets the deposit to a fixed test sum and updates the linked label in the same click, using the
// amount read back from the Bank.
const bool registered = rt::RegisterComponent<ResetBank>("ResetBank")
                            .Field("BankMoney", &ResetBank::BankMoney)
                            .Method("OnClick", &ResetBank::OnClick)
                            .Done();
}

void ResetBank::Start() {
    if (!rt::Platform::DeveloperMode()) gameObject().SetActive(false);
}

void ResetBank::OnClick() {
    // Tested again here because hiding the object in Start does not stop a direct call to the
    // registered OnClick.
    if (!rt::Platform::DeveloperMode()) return;
    rt::Log::Info("clicked");
    Bank& bank = Bank::Instance();
    bank.SetDepositMoney(10000.f);
    NumberText number;
    if (BankMoney) BankMoney->SetText(number.Default(std::trunc(bank.GetDepositMoney())));
}
