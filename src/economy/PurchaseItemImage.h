// The purchase dialog's picture: the offered item's image, kept current as the offered item changes.
#pragma once

#include "runtime/scene/Component.h"

namespace rt {
class Image;
}
class PurchaseItem;

class PurchaseItemImage : public rt::Component {
public:
    rt::Ref<PurchaseItem> purchaseItem;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void ResetImage();

private:
    rt::Ref<rt::Image> image_;
    rt::Ref<PurchaseItem> listeningTo_;
};
