// Following the offered item's texts.
#include "economy/PurchaseText.h"

#include <string>

#include "economy/PurchaseItem.h"
#include "economy/PurchaseItemBase.h"
#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/Text.h"

namespace {
// Writes one property of the offered item into the Text on its own object; type picks which, and
// Refresh and the registered ResetText share that path. The enum is registered ahead of the
// component, whose registration is skipped if the first one yields false.
const bool registered = rt::RegisterEnum<PurchaseText::TextTypes>("TextTypes", {{"Name", 0}, {"Description", 1}, {"Cost", 2}}) &&
                        rt::RegisterComponent<PurchaseText>("PurchaseText")
                            .Field("type", &PurchaseText::type)
                            .Method("ResetText", &PurchaseText::ResetText)
                            .Base<PurchaseItemFollower>()
                            .Done();
}

void PurchaseText::Awake() {
    text_ = GetComponent<rt::Text>();
    if (!text_) rt::Log::Error("PurchaseText on '" + gameObject().name + "': no text label on its object");
}

void PurchaseText::ResetText() {
    // Without a label or an item source there is nothing to write, so the text is left as it was.
    if (!purchaseItem || !text_) return;
    const PurchaseItemBase* item = purchaseItem->purchaseItemBaseObject();
    // A source that offers nothing blanks the label, so no earlier item's text lingers.
    if (!item) {
        text_->SetText("");
        return;
    }
    switch (type) {
        case TextTypes::Name: text_->SetText(item->ItemName); break;
        case TextTypes::Description: text_->SetText(item->ItemDescription); break;
        case TextTypes::Cost: text_->SetText(std::to_string(item->Cost)); break;
    }
}
