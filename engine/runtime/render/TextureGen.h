// Textures generated at load from a few parameters: solid, gradient, checker, stripes, bricks and
// noise. All tile seamlessly except the gradient; noise is deterministic for a given seed and does
// not touch the game's random numbers.
#pragma once

#include "runtime/render/Texture.h"
#include "runtime/scene/Color.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class AssetRecipe;

class TextureGen {
public:
    static constexpr int kMaxSize = 2048;

    static TexturePtr Solid(Color color, int size = 4);
    // From `bottom` (row 0) to `top` (last row).
    static TexturePtr Gradient(Color bottom, Color top, int width = 4, int height = 64);
    // `cells` squares per side; the cell at the lower left is `a`.
    static TexturePtr Checker(Color a, Color b, int size = 64, int cells = 8);
    // `count` pairs of bands; horizontal bands (changing with y) unless `vertical`. Row 0 is `a`.
    static TexturePtr Stripes(Color a, Color b, int size = 64, int count = 4, bool vertical = false);
    // Courses of bricks with every other course offset by half a brick; mortar lines along the
    // bottom of each course and the left of each brick. Brick shades vary by up to `variation`.
    static TexturePtr Bricks(Color brick, Color mortar, int size = 128, int rows = 8, int columns = 4, int mortarPixels = 2,
                             float variation = 0.12f);
    // Fractal value noise between `a` (0) and `b` (1); `cells` lattice cells per side.
    static TexturePtr Noise(Color a, Color b, int size = 64, int cells = 8, int octaves = 3, std::uint32_t seed = 1);

    // A texture from a parametric name, e.g. "checker(a=#fff, b=#000, cells=4)". nullptr with
    // `error` set for an unknown kind or a bad parameter.
    static TexturePtr FromRecipe(std::string_view recipe, std::string& error);

    // A kind of recipe texture the game draws itself (icons and the like), for kinds not built in.
    // The maker reports unknown keys through the recipe (AllowOnly) or returns nullptr with `error`.
    using KindMaker = std::function<TexturePtr(const AssetRecipe& recipe, std::string& error)>;
    static bool AddKind(std::string kind, KindMaker maker);

    // Has the built-in recipe textures of `recipes()` made on a worker thread (recipes() runs
    // there too), for the first asks to take rather than make. Kinds the game adds are left to
    // the asker: their makers may touch the running engine.
    static void MakeAhead(std::function<std::vector<std::string>()> recipes);
    // The texture made ahead for `recipe`, once it is made (the asker waits for it), handed over
    // once; nullptr for a recipe not among them.
    static TexturePtr TakeMadeAhead(std::string_view recipe);

    // The next mipmap level of RGBA8 pixels `width` x `height` (each a power of two): each texel
    // the average of a 2x2 block (of a pair where a side is 1), taken across each row's pair first
    // and rounded half up at each step, as the software GL renderer filters its own levels.
    static std::vector<std::uint8_t> HalfSize(const std::vector<std::uint8_t>& rgba, int width, int height);
};

}  // namespace rt
