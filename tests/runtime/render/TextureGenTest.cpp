// Generated textures: sizes, the pixels each pattern must have, determinism, and parametric names.
#include "runtime/log/Log.h"
#include "runtime/render/AssetRecipe.h"
#include "runtime/render/Assets.h"
#include "runtime/render/TextureGen.h"
#include "runtime/scene/Engine.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace {

std::array<int, 4> Px(const rt::Texture& t, int x, int y) {
    const std::uint8_t* p = &t.rgba[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

const rt::Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};
const std::array<int, 4> kRedPx{255, 0, 0, 255}, kBluePx{0, 0, 255, 255};

TEST(TextureGen, PatternsHaveTheirSizesAndColours) {
    const rt::TexturePtr solid = rt::TextureGen::Solid({0.5f, 0.25f, 1.f, 0.5f}, 8);
    EXPECT_EQ(solid->width, 8);
    EXPECT_EQ(solid->rgba.size(), 8u * 8u * 4u);
    EXPECT_EQ(Px(*solid, 7, 7), (std::array<int, 4>{128, 64, 255, 128}));

    const rt::TexturePtr grad = rt::TextureGen::Gradient(kRed, kBlue, 2, 5);
    EXPECT_EQ(grad->height, 5);
    EXPECT_EQ(Px(*grad, 0, 0), kRedPx);  // row 0 is the bottom
    EXPECT_EQ(Px(*grad, 1, 4), kBluePx);
    EXPECT_EQ(Px(*grad, 0, 2), (std::array<int, 4>{128, 0, 128, 255}));

    const rt::TexturePtr checker = rt::TextureGen::Checker(kRed, kBlue, 16, 4);
    EXPECT_EQ(Px(*checker, 0, 0), kRedPx);
    EXPECT_EQ(Px(*checker, 3, 3), kRedPx);
    EXPECT_EQ(Px(*checker, 4, 0), kBluePx);
    EXPECT_EQ(Px(*checker, 0, 4), kBluePx);
    EXPECT_EQ(Px(*checker, 4, 4), kRedPx);
    EXPECT_EQ(Px(*checker, 15, 0), kBluePx);  // opposite colours meet when tiled

    const rt::TexturePtr stripes = rt::TextureGen::Stripes(kRed, kBlue, 16, 2);
    EXPECT_EQ(Px(*stripes, 9, 0), kRedPx);
    EXPECT_EQ(Px(*stripes, 0, 4), kBluePx);
    EXPECT_EQ(Px(*stripes, 0, 8), kRedPx);
    const rt::TexturePtr vertical = rt::TextureGen::Stripes(kRed, kBlue, 16, 2, true);
    EXPECT_EQ(Px(*vertical, 4, 0), kBluePx);
    EXPECT_EQ(Px(*vertical, 0, 9), kRedPx);
}

// Each texel of the next level averages a 2x2 block, the pair along the row first, each step
// rounded half up (a single rounding of the four would give 101 for the second block, not 102); a
// side of 1 stays 1 and its pairs run along the other side.
TEST(TextureGen, HalfSizeAveragesBlocksAsTheRendererDoes) {
    const std::vector<std::uint8_t> square = {27, 193, 0, 255, 108, 4, 1, 255, 9, 9, 9, 9, 9, 9, 9, 9,   // row 0
                                              48, 28, 1, 0, 123, 179, 2, 0, 9, 9, 9, 9, 9, 9, 9, 9};   // row 1
    const std::vector<std::uint8_t> half = rt::TextureGen::HalfSize(square, 4, 2);
    EXPECT_EQ(half, (std::vector<std::uint8_t>{77, 102, 2, 128, 9, 9, 9, 9}));

    const std::vector<std::uint8_t> column = {0, 0, 0, 0, 255, 255, 1, 3, 10, 20, 30, 40, 11, 20, 31, 41};  // 1 x 4
    EXPECT_EQ(rt::TextureGen::HalfSize(column, 1, 4), (std::vector<std::uint8_t>{128, 128, 1, 2, 11, 20, 31, 41}));
    EXPECT_EQ(rt::TextureGen::HalfSize({1, 2, 3, 4}, 1, 1), (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST(TextureGen, BricksHaveMortarCoursesAndStaggeredJoints) {
    const rt::Color brick{0.6f, 0.3f, 0.2f, 1.f}, mortar{0.9f, 0.9f, 0.9f, 1.f};
    // 64 px: 4 courses of 16 px, 2 bricks of 32 px per course, 2 px of mortar.
    const rt::TexturePtr t = rt::TextureGen::Bricks(brick, mortar, 64, 4, 2, 2, 0.f);
    const std::array<int, 4> m{230, 230, 230, 255}, b{153, 77, 51, 255};
    EXPECT_EQ(Px(*t, 10, 0), m);   // bed joint under the first course
    EXPECT_EQ(Px(*t, 10, 17), m);  // and under the second
    EXPECT_EQ(Px(*t, 10, 8), b);
    EXPECT_EQ(Px(*t, 0, 8), m);    // head joint of course 0 at x = 0 and 32
    EXPECT_EQ(Px(*t, 32, 8), m);
    EXPECT_EQ(Px(*t, 16, 8), b);
    // Course 1 is offset by half a brick: its head joints are at 16 and 48.
    EXPECT_EQ(Px(*t, 0, 24), b);
    EXPECT_EQ(Px(*t, 16, 24), m);
    EXPECT_EQ(Px(*t, 48, 24), m);

    const rt::TexturePtr varied = rt::TextureGen::Bricks(brick, mortar, 64, 4, 2, 2, 0.2f);
    std::set<int> shades;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 2; ++col) shades.insert(Px(*varied, col * 32 + 20, row * 16 + 8)[0]);
    EXPECT_GT(shades.size(), 2u);
    for (int s : shades) EXPECT_NEAR(s, 153, 153 * 0.2 + 1);
}

TEST(TextureGen, NoiseIsDeterministicInRangeAndVaried) {
    const rt::Color a{0.2f, 0.2f, 0.2f, 1.f}, b{0.8f, 0.8f, 0.8f, 1.f};
    const rt::TexturePtr n1 = rt::TextureGen::Noise(a, b, 32, 4, 3, 7);
    const rt::TexturePtr n2 = rt::TextureGen::Noise(a, b, 32, 4, 3, 7);
    const rt::TexturePtr n3 = rt::TextureGen::Noise(a, b, 32, 4, 3, 8);
    EXPECT_EQ(n1->rgba, n2->rgba);
    EXPECT_NE(n1->rgba, n3->rgba);
    int lo = 255, hi = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            lo = std::min(lo, Px(*n1, x, y)[0]);
            hi = std::max(hi, Px(*n1, x, y)[0]);
        }
    EXPECT_GE(lo, 51);
    EXPECT_LE(hi, 204);
    EXPECT_GT(hi - lo, 40);
    // Tiles: across the wrap the step is no larger than between neighbours inside.
    int wrapStep = 0, insideStep = 0;
    for (int y = 0; y < 32; ++y) {
        wrapStep = std::max(wrapStep, std::abs(Px(*n1, 31, y)[0] - Px(*n1, 0, y)[0]));
        for (int x = 0; x < 31; ++x) insideStep = std::max(insideStep, std::abs(Px(*n1, x, y)[0] - Px(*n1, x + 1, y)[0]));
    }
    EXPECT_LE(wrapStep, insideStep);
}

TEST(TextureGen, ParametricNames) {
    std::string error;
    const rt::TexturePtr t = rt::TextureGen::FromRecipe("checker(a=#f00, b=#0000ffff, cells=2, size=4)", error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->width, 4);
    EXPECT_EQ(Px(*t, 0, 0), kRedPx);
    EXPECT_EQ(Px(*t, 2, 0), kBluePx);
    EXPECT_EQ(t->name, "checker(a=#f00, b=#0000ffff, cells=2, size=4)");

    // A hostile size is clamped, not allocated.
    const rt::TexturePtr big = rt::TextureGen::FromRecipe("solid(size=100000000)", error);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->width, rt::TextureGen::kMaxSize);

    struct Bad {
        const char* recipe;
        const char* says;
    };
    for (const Bad& bad : {Bad{"marble", "unknown texture kind"}, Bad{"solid(colour=#fff)", "no parameter 'colour'"},
                           Bad{"solid(color=#ggg)", "not a colour"}, Bad{"solid(color=red)", "not a colour"},
                           Bad{"checker(cells=two)", "not a number"}, Bad{"checker(cells=2", "missing ')'"},
                           Bad{"noise(seed)", "expected key=value"}}) {
        error.clear();
        EXPECT_FALSE(rt::TextureGen::FromRecipe(bad.recipe, error)) << bad.recipe;
        EXPECT_NE(error.find(bad.says), std::string::npos) << bad.recipe << ": " << error;
    }

    rt::Engine engine;
    EXPECT_EQ(rt::Assets::GetTexture("bricks(rows=6)"), rt::Assets::GetTexture("bricks(rows=6)"));
    rt::LogCapture log;
    EXPECT_FALSE(rt::Assets::GetTexture("marble"));
    EXPECT_FALSE(rt::Assets::GetTexture("marble"));
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(AssetRecipe, ColoursInEveryForm) {
    struct Case {
        const char* text;
        std::optional<rt::Color> want;
    };
    for (const Case& c : {Case{"#fff", rt::Color(1, 1, 1, 1)}, Case{"#0000", rt::Color(0, 0, 0, 0)},
                          Case{"#ff000080", rt::Color(1, 0, 0, 128.f / 255.f)}, Case{"#00ff00", rt::Color(0, 1, 0, 1)},
                          Case{"ff0000", std::nullopt}, Case{"#12345", std::nullopt}, Case{"#", std::nullopt}}) {
        EXPECT_EQ(rt::AssetRecipe::ParseColor(c.text), c.want) << c.text;
    }
}

}  // namespace
