// Following the offered item's picture.
#include "economy/PurchaseItemImage.h"

#include "economy/PurchaseItem.h"
#include "economy/PurchaseItemBase.h"
#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/Image.h"

namespace {
// Finds the Image on its own object in Awake and, through ResetImage, gives it the texture of the
// item that purchaseItem offers, as Refresh and the registered method both do.
const bool registered = rt::RegisterComponent<PurchaseItemImage>("PurchaseItemImage")
                            .Method("ResetImage", &PurchaseItemImage::ResetImage)
                            .Base<PurchaseItemFollower>()
                            .Done();
}

void PurchaseItemImage::Awake() {
    image_ = GetComponent<rt::Image>();
    if (!image_) rt::Log::Error("PurchaseItemImage on '" + gameObject().name + "': no image on its object");
}

void PurchaseItemImage::ResetImage() {
    // Covers a follower with no item source and an object on which Awake found no Image.
    if (!purchaseItem || !image_) return;
    // With no item on offer the last picture stays.
    if (const PurchaseItemBase* item = purchaseItem->purchaseItemBaseObject()) image_->SetTexture(item->ItemImage);
}
