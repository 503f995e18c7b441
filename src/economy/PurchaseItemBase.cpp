// Hiding owned items, and showing a purchase on the shop's avatar.
#include "economy/PurchaseItemBase.h"

#include "character/LoadCharacter.h"
#include "core/ConstStrings.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Transform.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
const bool registered = rt::RegisterComponent<PurchaseItemBase>("PurchaseItemBase")
                            .Field("Cost", &PurchaseItemBase::Cost)
                            .Field("ItemName", &PurchaseItemBase::ItemName)
                            .Field("ItemDescription", &PurchaseItemBase::ItemDescription)
                            .Field("ItemImage", &PurchaseItemBase::ItemImage)
                            .Done();
}  // namespace

void PurchaseItemBase::Update() {
    if (!IsPurchased()) return;
    if (rt::Transform* parent = transform().parent()) parent->gameObject().SetActive(false);
}

void PurchaseItemBase::ReloadShopAvatar() {
    // A shop without its avatar shows the purchase in the wardrobe only.
    if (rt::GameObject* avatar = rt::GameObject::Find("PrefabPlayer")) LoadCharacter::ReloadAvatar(avatar, "The shop");
}

void PurchaseItemBase::AddToCustomizablesBought() {
    rt::Prefs::SetInt(ConstStrings::ItemsPurchased, rt::Prefs::GetInt(ConstStrings::ItemsPurchased, 0) + 1);
}
