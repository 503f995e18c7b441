// The bank's next balance.
#include "economy/MoneyEarned.h"

#include <cmath>

#include "core/NumberText.h"
#include "economy/Bank.h"
#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/Text.h"

namespace {
// Works out the deposit after one interval's growth, once, at start. The rate comes from the full
// deposit but multiplies only its whole part: 1000.75 gives 1000 times 1.02, or 1020.
const bool registered = rt::RegisterComponent<MoneyEarned>("MoneyEarned").Done();
}

void MoneyEarned::Start() {
    rt::Text* label = GetComponent<rt::Text>();
    if (!label) {
        rt::Log::Error("MoneyEarned on '" + gameObject().name + "': no text label on its object");
        return;
    }
    const float deposit = Bank::Instance().GetDepositMoney();
    NumberText number;
    label->SetText(number.General(Bank::GetRate(deposit) * std::trunc(deposit)));
}
