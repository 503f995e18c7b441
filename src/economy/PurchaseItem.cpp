// Buying the offered item.
#include "economy/PurchaseItem.h"

#include "core/Audio2DManager.h"
#include "core/NewAudioManager.h"
#include "economy/Bank.h"
#include "economy/PurchaseItemBase.h"
#include "economy/ShopSetup.h"
#include "runtime/log/Log.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Takes a purchase from click to grant. OnClick turns away a missing or already owned item; Buy
// then takes the price from the wallet and calls the item's DoPurchase inside one batch. Changing
// the offered item calls the listeners, each stored with an owner pointer that serves as the key
// for removing it.
const bool registered = rt::RegisterComponent<PurchaseItem>("PurchaseItem")
                            .Field("purchaseItemBaseObject", &PurchaseItem::m_purchaseItemBaseObject)
                            .Field("PurchaseSound", &PurchaseItem::PurchaseSound)
                            .Method("OnClick", &PurchaseItem::OnClick)
                            .Done();
}

PurchaseItem::PurchaseItem() { OnItemChange.emplace_back(nullptr, [] {}); }

PurchaseItem::PurchaseItem(const PurchaseItem& other)
    : rt::Component(other), m_purchaseItemBaseObject(other.m_purchaseItemBaseObject), PurchaseSound(other.PurchaseSound) {
    // The initializers above leave OnItemChange out, so the copy starts with an empty list and
    // needs its own do-nothing entry.
    OnItemChange.emplace_back(nullptr, [] {});
}

void PurchaseItem::SetPurchaseItemBaseObject(PurchaseItemBase* item) {
    m_purchaseItemBaseObject = item;
    // A copy: a listener may add or remove listeners.
    const auto listeners = OnItemChange;
    // The item is already set, so a listener that asks for it gets the new one. A listener removed
    // during this loop is still called this time.
    for (const auto& [owner, listener] : listeners) listener();
}

void PurchaseItem::AddOnItemChange(const void* owner, std::function<void()> listener) {
    OnItemChange.emplace_back(owner, std::move(listener));
}

void PurchaseItem::RemoveOnItemChange(const void* owner) {
    // The null test keeps the constructor's entry, whose owner is null, from being erased.
    std::erase_if(OnItemChange, [owner](const auto& entry) { return owner && entry.first == owner; });
}

void PurchaseItem::OnClick() {
    PurchaseItemBase* item = purchaseItemBaseObject();
    if (!item) {
        rt::Log::Error("PurchaseItem on '" + gameObject().name + "': no item offered");
        return;
    }
    // The dialog can still show an item bought a moment ago: paying twice would lose the gold.
    if (item->IsPurchased()) {
        Audio2DManager::PlayInvalidSound();
        return;
    }
    Buy(*item);
}

bool PurchaseItem::Buy(PurchaseItemBase& item) {
    // The price and what it buys reach the disk together, or neither does.
    rt::Prefs::Batch batch;
    // Payment comes before the grant: a refused one leaves the wallet as it was and returns before
    // DoPurchase.
    if (!Bank::Instance().SpendMoneyFromWallet(static_cast<float>(item.Cost))) {
        Audio2DManager::PlayInvalidSound();
        if (ShopSetup* shop = ShopSetup::Instance(); shop && shop->NotEnoughMoneyPanel)
            shop->NotEnoughMoneyPanel->SetActive(true);
        return false;
    }
    rt::Log::Info("successfully paid");
    item.DoPurchase();
    if (!PurchaseSound.empty()) NewAudioManager::PlaySound(PurchaseSound, &gameObject(), -1.f);
    return true;
}
