// Base of the purchase dialog's labels and picture: follows one PurchaseItem, refreshing before its
// first frame, whenever it is shown again and whenever the offered item changes.
#pragma once

#include "runtime/scene/Component.h"

class PurchaseItem;

class PurchaseItemFollower : public rt::Component {
public:
    rt::Ref<PurchaseItem> purchaseItem;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

protected:
    // Shows what the followed item offers now.
    virtual void Refresh() = 0;

private:
    rt::Ref<PurchaseItem> listeningTo_;
};
