// The story's drawn pictures, painted at load from a few flat shapes with a dark ink line and named
// in scene data as texture recipes: "picture(of=dragon, frame=2)", "picture(of=wizard)".
//
// Pictures: dragon (a side view; `frame` 0 to 3 turns its wings from raised through level to
// lowered and back, for a flip-book), wizard (the old wizard's head and shoulders). `size` is the
// side in pixels (256).
#pragma once

#include <string>

#include "runtime/render/Texture.h"

namespace rt {
class AssetRecipe;
}

class StoryPicture {
public:
    static rt::TexturePtr FromRecipe(const rt::AssetRecipe& recipe, std::string& error);
};
