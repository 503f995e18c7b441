// The end screens' coin counter.
#include "climb/CoinTracker.h"

#include "core/NumberText.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/Text.h"

namespace {
// Writes the shared coin count to a label when the object is enabled; the label does not follow
// later changes.
const bool registered = rt::RegisterComponent<CoinTracker>("CoinTracker").Done();
}

void CoinTracker::OnEnable() {
    rt::Text* label = GetComponent<rt::Text>();
    if (!label) return;
    const rt::Transform* parent = transform().parent();
    if (parent && parent->gameObject().name == "LevelFailed") {
        label->SetText("0");
        return;
    }
    NumberText text;
    label->SetText(text.Default(NumCoins));
}

// NumCoins is static, so destroying one tracker clears the count for all of them.
void CoinTracker::OnDestroy() { NumCoins = 0.f; }
