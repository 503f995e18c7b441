// The purchase dialog's picture: the offered item's image, kept current as the offered item changes.
#pragma once

#include "economy/PurchaseItemFollower.h"

namespace rt {
class Image;
}

class PurchaseItemImage : public PurchaseItemFollower {
public:
    void Awake() override;

    void ResetImage();

protected:
    void Refresh() override { ResetImage(); }

private:
    rt::Ref<rt::Image> image_;
};
