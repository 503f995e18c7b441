// Following the offered item's picture.
#include "economy/PurchaseItemImage.h"

#include "economy/PurchaseItem.h"
#include "economy/PurchaseItemBase.h"
#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/Image.h"

namespace {
const bool registered = rt::RegisterComponent<PurchaseItemImage>("PurchaseItemImage")
                            .Field("purchaseItem", &PurchaseItemImage::purchaseItem)
                            .Method("ResetImage", &PurchaseItemImage::ResetImage)
                            .Done();
}

void PurchaseItemImage::Awake() {
    image_ = GetComponent<rt::Image>();
    if (!image_) rt::Log::Error("PurchaseItemImage on '" + gameObject().name + "': no image on its object");
}

void PurchaseItemImage::OnEnable() {
    listeningTo_ = purchaseItem;
    if (listeningTo_) listeningTo_->AddOnItemChange(this, [this] { ResetImage(); });
    // A dialog shown again may offer another item than when it was hidden.
    ResetImage();
}

void PurchaseItemImage::Start() { ResetImage(); }

void PurchaseItemImage::OnDisable() {
    if (listeningTo_) listeningTo_->RemoveOnItemChange(this);
    listeningTo_.reset();
}

void PurchaseItemImage::ResetImage() {
    if (!purchaseItem || !image_) return;
    if (const PurchaseItemBase* item = purchaseItem->purchaseItemBaseObject()) image_->SetTexture(item->ItemImage);
}
