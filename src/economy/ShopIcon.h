// The pictures of the shop's wares, drawn at load from a few flat shapes with a dark outline, and
// named in scene data as texture recipes: "icon(shape=tophat, a=#3b3b58, b=#d8312b)".
//
// Shapes: coin, heart (count 1 to 3), bolt and dash (pips 0 to 5), the hats tophat, cap, crown, wizard,
// beanie, cowboy, sunhat, tiara, helmet, and the outfits tunic, jacket, armour, robe, overalls,
// dress, gown. `a` is the main colour, `b` the trim; `size` the side in pixels (96).
#pragma once

#include <string>

#include "runtime/render/Texture.h"

namespace rt {
class AssetRecipe;
}

class ShopIcon {
public:
    static rt::TexturePtr FromRecipe(const rt::AssetRecipe& recipe, std::string& error);
};
