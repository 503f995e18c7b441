// Offering an entry's item in the dialog.
#include "economy/SetPurchaseDialog.h"

#include "economy/PurchaseItem.h"
#include "economy/PurchaseItemBase.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Hands its item to the target PurchaseItem when SetItem is called, looking the item up on first
// need.
const bool registered = rt::RegisterComponent<SetPurchaseDialog>("SetPurchaseDialog")
                            .Field("target", &SetPurchaseDialog::target)
                            .Field("item", &SetPurchaseDialog::item)
                            .Method("SetItem", &SetPurchaseDialog::SetItem)
                            .Done();
}

void SetPurchaseDialog::SetItem() {
    // The result is stored in the field, so a successful search is not repeated.
    if (!item) item = GetComponentInChildren<PurchaseItemBase>();
    if (target) target->SetPurchaseItemBaseObject(item.get());
}
