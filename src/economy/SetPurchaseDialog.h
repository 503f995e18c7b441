// On each entry's button in the shop's lists: shows its item in the purchase dialog.
#pragma once

#include "runtime/scene/Component.h"

class PurchaseItem;
class PurchaseItemBase;

class SetPurchaseDialog : public rt::Component {
public:
    rt::Ref<PurchaseItem> target;
    // Empty: the first item on this object or, depth first, among its active children.
    rt::Ref<PurchaseItemBase> item;

    void SetItem();
};
