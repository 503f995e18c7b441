// A label of the purchase dialog: the offered item's name, description or price, kept current as
// the offered item changes.
#pragma once

#include "economy/PurchaseItemFollower.h"

namespace rt {
class Text;
}

class PurchaseText : public PurchaseItemFollower {
public:
    enum class TextTypes { Name = 0, Description = 1, Cost = 2 };

    TextTypes type = TextTypes::Name;

    void Awake() override;

    void ResetText();

protected:
    void Refresh() override { ResetText(); }

private:
    rt::Ref<rt::Text> text_;
};
