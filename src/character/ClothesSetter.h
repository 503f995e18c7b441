// An outfit selector: locked until its outfit is owned (the lock icon then goes for good); a click
// wears the outfit, remembers this selector for the highlight and moves the highlight here.
#pragma once

#include <string>

#include "character/WardrobeSelector.h"

class OutlineClothesController;

class ClothesSetter : public WardrobeSelector {
public:
    std::string ClothesName = "Default";
    rt::Ref<OutlineClothesController> outlineClothes;

    void Start() override;

    void OnClick();
    // Removes the lock icon (the outfit was bought).
    void Unlock();

protected:
    std::string MakeOwnershipKey() const override;
};
