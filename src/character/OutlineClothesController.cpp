// The outfit highlight.
#include "character/OutlineClothesController.h"

#include <string>

#include "character/OutlinePlacement.h"
#include "core/ConstStrings.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Finds the outfit selector's name through OutlinePlacement::NameFor and moves this highlight onto
// the sibling so named.
const bool registered = rt::RegisterComponent<OutlineClothesController>("OutlineClothesController")
                            .Method("LoadOutfit", &OutlineClothesController::LoadOutfit)
                            .Done();
}

void OutlineClothesController::LoadOutfit() {
    // NameFor may return a view into this string, so it has to live until MoveOntoSibling returns.
    std::string stored;
    OutlinePlacement::MoveOntoSibling(
        gameObject(), OutlinePlacement::NameFor(ConstStrings::CurrOutFitGameObject, "MaleClothes1", "FemaleClothes1", stored));
}
