// The purchase dialog's buy button and the item it offers: a click pays the price from the wallet
// and grants the item, or shows the not-enough-money pop-up. The dialog's labels and picture follow
// the offered item through OnItemChange.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/scene/Component.h"

class PurchaseItemBase;

class PurchaseItem : public rt::Component {
public:
    // Scene-set as "purchaseItemBaseObject"; change it through SetPurchaseItemBaseObject.
    rt::Ref<PurchaseItemBase> m_purchaseItemBaseObject;
    // Effect played when a purchase goes through; empty for none.
    std::string PurchaseSound;

    PurchaseItem();
    // A copy keeps the settings; listeners stay with the original.
    PurchaseItem(const PurchaseItem& other);

    PurchaseItemBase* purchaseItemBaseObject() const { return m_purchaseItemBaseObject.get(); }
    // Offers `item` and tells every OnItemChange listener.
    void SetPurchaseItemBaseObject(PurchaseItemBase* item);

    // Listeners are removed by the owner that added them.
    void AddOnItemChange(const void* owner, std::function<void()> listener);
    void RemoveOnItemChange(const void* owner);

    void OnClick();
    // Pays for `item` and grants it: the one place a purchase changes stored values.
    bool Buy(PurchaseItemBase& item);

private:
    // Starts with one listener that does nothing, so it is never empty.
    std::vector<std::pair<const void*, std::function<void()>>> OnItemChange;
};
