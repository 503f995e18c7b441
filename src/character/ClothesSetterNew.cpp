// Outfit selectors by gender.
#include "character/ClothesSetterNew.h"

#include "character/GenderTracker.h"
#include "core/ConstStrings.h"
#include "runtime/log/Log.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Shows the clothes object of the stored gender at start, and on a click stores this selector's
// outfit and has the avatar reloaded. ClothesName picks the outfit by the gender stored at the
// moment of the call, and both the ownership key and the stored outfit name come from it.
const bool registered = rt::RegisterComponent<ClothesSetterNew>("ClothesSetterNew")
                            .Base<WardrobeSelector>()
                            .Field("ClothesNameMale", &ClothesSetterNew::ClothesNameMale)
                            .Field("ClothesNameFemale", &ClothesSetterNew::ClothesNameFemale)
                            .Field("MaleClothes", &ClothesSetterNew::MaleClothes)
                            .Field("FemaleClothes", &ClothesSetterNew::FemaleClothes)
                            .Method("OnClick", &ClothesSetterNew::OnClick)
                            .Done();
}

const std::string& ClothesSetterNew::ClothesName() const {
    return GenderTracker::StoredIsFemale() ? ClothesNameFemale : ClothesNameMale;
}

// Selectors whose current names are equal share one key, and so share ownership.
std::string ClothesSetterNew::MakeOwnershipKey() const { return ConstStrings::OwnsClothesPrefix + ClothesName(); }

void ClothesSetterNew::Start() {
    const int stored = rt::Prefs::GetInt(ConstStrings::CharacterGender, ConstStrings::Male);
    // A missing key reads as male and passes; another number, such as 2, leaves the active state
    // of both objects untouched.
    if (stored != ConstStrings::Male && stored != ConstStrings::Female) {
        rt::Log::Error("Error: No gender set, cannot display clothing");
        return;
    }
    const bool female = stored == ConstStrings::Female;
    if (MaleClothes) MaleClothes->SetActive(!female);
    if (FemaleClothes) FemaleClothes->SetActive(female);
}

void ClothesSetterNew::OnClick() {
    const bool owned = Owned();
    rt::Log::Info(owned ? "true" : "false");
    // An outfit that is not owned is refused only while its lock icon shows.
    if (!owned && LockIconShown()) return;
    rt::Log::Info(ClothesName());
    // Stored before ReloadAvatar, because LoadCharacter::DoLoad finds the outfit by this stored
    // name.
    rt::Prefs::SetString(ConstStrings::CurrOutFitName, ClothesName());
    rt::Prefs::SetString(ConstStrings::CurrOutFitGameObject, gameObject().name);
    rt::Log::Info(rt::Prefs::GetString(ConstStrings::CurrOutFitName));
    ReloadAvatar();
}
