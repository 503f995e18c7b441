// A label of the purchase dialog: the offered item's name, description or price, kept current as
// the offered item changes.
#pragma once

#include "runtime/scene/Component.h"

namespace rt {
class Text;
}
class PurchaseItem;

class PurchaseText : public rt::Component {
public:
    enum class TextTypes { Name = 0, Description = 1, Cost = 2 };

    rt::Ref<PurchaseItem> purchaseItem;
    TextTypes type = TextTypes::Name;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void ResetText();

private:
    rt::Ref<rt::Text> text_;
    rt::Ref<PurchaseItem> listeningTo_;
};
