// The bank pop-up's check.
#include "debug/BringUpPopUp.h"

#include "economy/Bank.h"
#include "runtime/scene/TypeRegistry.h"

#include <cmath>

namespace {
// Start multiplies the deposit by the rate for that deposit and activates the object once the
// product's whole part reaches 1.
const bool registered = rt::RegisterComponent<BringUpPopUp>("BringUpPopUp").Done();
}  // namespace

void BringUpPopUp::Start() {
    const float deposit = Bank::Instance().GetDepositMoney();
    if (std::trunc(deposit * Bank::GetRate(deposit)) >= 1.f) gameObject().SetActive(true);
}
