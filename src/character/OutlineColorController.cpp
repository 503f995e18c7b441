// The colour highlight.
#include "character/OutlineColorController.h"

#include <string>

#include "character/ColorSetterNew.h"
#include "character/OutlinePlacement.h"
#include "core/ConstStrings.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Each Load method pairs one clothing part's preference key with its male and female default
// swatches, and Place turns that into a name and a move. LoadCurrent picks among them by the
// static ColorSetterNew::CurrSet, so it follows whichever part was set last.
const bool registered = rt::RegisterComponent<OutlineColorController>("OutlineColorController")
                            .Method("LoadShirt", &OutlineColorController::LoadShirt)
                            .Method("LoadCape", &OutlineColorController::LoadCape)
                            .Method("LoadPants", &OutlineColorController::LoadPants)
                            .Method("LoadShoes", &OutlineColorController::LoadShoes)
                            .Method("LoadCurrent", &OutlineColorController::LoadCurrent)
                            .Done();

// The name is resolved and used in one expression because it may be a view into the local string,
// which dies on return.
void Place(rt::GameObject& highlight, const char* key, const char* male, const char* female) {
    std::string stored;
    OutlinePlacement::MoveOntoSibling(highlight, OutlinePlacement::NameFor(key, male, female, stored));
}
}  // namespace

void OutlineColorController::LoadShirt() { Place(gameObject(), ConstStrings::ShirtColorGameObject, "Color3", "Color13"); }
// Both genders share one default here, so the stored gender makes no difference to an uncoloured
// cape.
void OutlineColorController::LoadCape() { Place(gameObject(), ConstStrings::CapeColorGameObject, "Color12", "Color12"); }
void OutlineColorController::LoadPants() { Place(gameObject(), ConstStrings::PantsColorGameObject, "Color3", "Color11"); }
void OutlineColorController::LoadShoes() { Place(gameObject(), ConstStrings::ShoesColorGameObject, "Color1", "Color6"); }

void OutlineColorController::LoadCurrent() {
    switch (ColorSetterNew::CurrSet) {
        case ColorSetterNew::ObjectToSet::Shirt: LoadShirt(); break;
        case ColorSetterNew::ObjectToSet::Cape: LoadCape(); break;
        case ColorSetterNew::ObjectToSet::Pants: LoadPants(); break;
        case ColorSetterNew::ObjectToSet::Shoes: LoadShoes(); break;
        // Other values leave the highlight where it was; it is not hidden.
        default: break;
    }
}
