// The shop's icons: every shape draws an outlined figure that fills a fair part of its square and
// leaves the corners clear; counts and pips change the picture; unknown shapes and keys are refused.
// A sheet of all icons is saved beside the tests for a person to look at.
#include "economy/ShopIcon.h"

#include "runtime/render/Assets.h"
#include "runtime/render/RenderBackend.h"
#include "runtime/render/Screenshot.h"
#include "runtime/render/TextureGen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The sheet in the first test has 7 columns and 3 rows, so room for 21 shapes, and these 20 leave
// one cell blank. A list of more than 21 needs another row there, or the copy would write outside
// the sheet.
const char* const kShapes[] = {"coin", "heart",  "bolt",   "dash",   "tophat", "cap",   "crown",  "wizard", "beanie",
                               "cowboy", "sunhat", "tiara",  "helmet", "tunic", "jacket", "armour", "robe",
                               "overalls", "dress", "gown"};

// Builds one picture from its recipe. A refusal is recorded as a failure with the parser's reason
// and gives back null, since a function that returns a value cannot use the ASSERT macros; a
// caller that must stop asserts on the result itself.
rt::TexturePtr Icon(const std::string& recipe) {
    std::string error;
    rt::TexturePtr t = rt::TextureGen::FromRecipe(recipe, error);
    EXPECT_TRUE(t) << recipe << ": " << error;
    return t;
}

// Points at the four bytes (red, green, blue, alpha) of one pixel in the row by row buffer: in a
// picture 96 wide, x=95, y=0 starts at byte 380. The coordinates must lie inside the picture, and
// the pointer lasts only as long as the texture's pixels.
const std::uint8_t* Pixel(const rt::Texture& t, int x, int y) {
    return &t.rgba[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4];
}

// Share of pixels that are more than half opaque, found by stepping through the alpha bytes alone,
// which start at index 3. In a 96 by 96 icon the bounds 0.12 and 0.8 used below mean from 1106 to
// 7372 of 9216 pixels.
float Coverage(const rt::Texture& t) {
    int opaque = 0;
    for (size_t i = 3; i < t.rgba.size(); i += 4) opaque += t.rgba[i] > 128 ? 1 : 0;
    return static_cast<float>(opaque) / static_cast<float>(t.width * t.height);
}

TEST(ShopIconTest, EveryShapeIsAnOutlinedFigureClearOfTheCorners) {
    rt::FrameImage sheet;
    const int cell = 96, columns = 7;
    sheet.width = cell * columns;
    sheet.height = cell * 3;
    sheet.rgba.assign(static_cast<size_t>(sheet.width * sheet.height) * 4, 255);
    int index = 0;
    for (const char* shape : kShapes) {
        SCOPED_TRACE(shape);
        const rt::TexturePtr t = Icon(std::string("icon(shape=") + shape + ", a=#2f6fd6, b=#f5c542)");
        ASSERT_TRUE(t);
        ASSERT_EQ(t->width, 96);
        const float covered = Coverage(*t);
        EXPECT_GT(covered, 0.12f);
        EXPECT_LT(covered, 0.8f);
        for (auto [x, y] : {std::pair{0, 0}, {95, 0}, {0, 95}, {95, 95}}) EXPECT_EQ(Pixel(*t, x, y)[3], 0) << x << "," << y;
        // The outline: dark opaque pixels, none of them in the main or trim colour.
        int dark = 0;
        // The main colour #2f6fd6 has red 47, which passes the red limit, but its green of 111
        // rules it out; the trim #f5c542 already fails on red.
        for (size_t i = 0; i < t->rgba.size(); i += 4)
            dark += t->rgba[i + 3] > 200 && t->rgba[i] < 50 && t->rgba[i + 1] < 50 && t->rgba[i + 2] < 70 ? 1 : 0;
        EXPECT_GT(dark, 150);
        // Cells fill from the highest rows of the buffer downwards: index 0 goes to cy=192 and
        // index 7 to cy=96.
        const int cx = (index % columns) * cell, cy = (2 - index / columns) * cell;
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x) {
                const std::uint8_t* p = Pixel(*t, x, y);
                std::uint8_t* q = &sheet.rgba[(static_cast<size_t>(cy + y) * static_cast<size_t>(sheet.width) + static_cast<size_t>(cx + x)) * 4];
                // Blends the icon over white: black at alpha 128 gives 127, and a clear pixel
                // stays 255. Only three channels are written, so the sheet keeps its opaque alpha.
                for (int k = 0; k < 3; ++k) q[k] = static_cast<std::uint8_t>((p[k] * p[3] + 255 * (255 - p[3])) / 255);
            }
        ++index;
    }
    std::string error;
    EXPECT_TRUE(rt::Screenshot::WritePng(sheet, std::string(QUENDRAL_TEST_BINARY_DIR) + "/shop_icons.png", error)) << error;
}

TEST(ShopIconTest, CountsAndPipsChangeThePicture) {
    const float one = Coverage(*Icon("icon(shape=heart)")), three = Coverage(*Icon("icon(shape=heart, count=3)"));
    EXPECT_NE(one, three);
    const rt::TexturePtr plain = Icon("icon(shape=bolt)"), pips = Icon("icon(shape=bolt, pips=3)");
    // Whole buffers are compared, so pips drawn inside the figure count even when the coverage
    // stays the same.
    EXPECT_NE(plain->rgba, pips->rgba);
    EXPECT_NE(pips->rgba, Icon("icon(shape=bolt, pips=4)")->rgba);
}

TEST(ShopIconTest, UnknownShapesAndKeysAreRefused) {
    // In order: an unknown shape, no shape at all, an unknown key, and a colour given as a word
    // instead of in hex.
    for (const char* bad : {"icon(shape=teapot)", "icon(a=#fff)", "icon(shape=cap, colour=#fff)", "icon(shape=cap, a=red)"}) {
        std::string error;
        EXPECT_FALSE(rt::TextureGen::FromRecipe(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    std::string error;
    rt::TextureGen::FromRecipe("icon(shape=teapot)", error);
    // The recipe names only "teapot", so "tophat" can reach the message only from the list of
    // shapes.
    EXPECT_NE(error.find("tophat"), std::string::npos) << "the known shapes are listed: " << error;
}

}  // namespace
