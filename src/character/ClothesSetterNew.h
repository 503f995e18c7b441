// An outfit selector that names one outfit per gender and shows the clothes of the stored gender;
// its lock icon hides in the first frame in which the outfit is owned. No highlight.
#pragma once

#include <string>

#include "character/WardrobeSelector.h"

class ClothesSetterNew : public WardrobeSelector {
public:
    std::string ClothesNameMale = "Default";
    std::string ClothesNameFemale = "Default";
    rt::Ref<rt::GameObject> MaleClothes;
    rt::Ref<rt::GameObject> FemaleClothes;

    // The outfit of the stored gender.
    const std::string& ClothesName() const;

    void Start() override;
    void Update() override { HideLockIconWhenOwned(); }

    void OnClick();

protected:
    std::string MakeOwnershipKey() const override;
};
