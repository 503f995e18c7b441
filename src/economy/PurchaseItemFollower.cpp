// Following the dialog's offered item.
#include "economy/PurchaseItemFollower.h"

#include "economy/PurchaseItem.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
const bool registered = rt::RegisterComponent<PurchaseItemFollower>("PurchaseItemFollower")
                            .Field("purchaseItem", &PurchaseItemFollower::purchaseItem)
                            .Done();
}

void PurchaseItemFollower::OnEnable() {
    listeningTo_ = purchaseItem;
    if (listeningTo_) listeningTo_->AddOnItemChange(this, [this] { Refresh(); });
    // A dialog shown again may offer another item than when it was hidden.
    Refresh();
}

void PurchaseItemFollower::Start() { Refresh(); }

void PurchaseItemFollower::OnDisable() {
    if (listeningTo_) listeningTo_->RemoveOnItemChange(this);
    listeningTo_.reset();
}
