// The story's drawn pictures: the dragon's four flip-book frames raise and lower its wings over a
// body that stays put, each picture is inked and clear of its corners, and a picture of something
// unknown is refused. A sheet of them is saved beside the tests for a person to look at.
#include "story/StoryPicture.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/render/RenderBackend.h"
#include "runtime/render/Screenshot.h"
#include "runtime/render/TextureGen.h"

namespace {

rt::TexturePtr Picture(const std::string& recipe) {
    std::string error;
    rt::TexturePtr t = rt::TextureGen::FromRecipe(recipe, error);
    EXPECT_TRUE(t) << recipe << ": " << error;
    return t;
}

// Share of opaque pixels in rows [y0, y1) (fractions of the height, from the bottom).
float Covered(const rt::Texture& t, float y0, float y1) {
    int opaque = 0, all = 0;
    for (int y = static_cast<int>(y0 * static_cast<float>(t.height)); y < static_cast<int>(y1 * static_cast<float>(t.height)); ++y)
        for (int x = 0; x < t.width; ++x, ++all)
            opaque += t.rgba[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4 + 3] > 128;
    return static_cast<float>(opaque) / static_cast<float>(all);
}

TEST(StoryPictureTest, TheDragonsFramesBeatItsWingsAndEveryPictureIsInked) {
    rt::FrameImage sheet;
    const int cell = 256;
    sheet.width = cell * 5;
    sheet.height = cell;
    sheet.rgba.assign(static_cast<size_t>(sheet.width * sheet.height) * 4, 255);
    float top[4] = {}, middle[4] = {};
    for (int i = 0; i < 5; ++i) {
        const std::string recipe = i < 4 ? "picture(of=dragon, frame=" + std::to_string(i) + ")" : "picture(of=wizard)";
        SCOPED_TRACE(recipe);
        const rt::TexturePtr t = Picture(recipe);
        ASSERT_TRUE(t);
        ASSERT_EQ(t->width, cell);
        const float all = Covered(*t, 0.f, 1.f);
        EXPECT_GT(all, 0.15f);
        EXPECT_LT(all, 0.7f);
        for (const size_t corner : {size_t{0}, size_t{cell - 1}, size_t{cell * (cell - 1)}, size_t{cell * cell - 1}})
            EXPECT_EQ(t->rgba[corner * 4 + 3], 0);
        int ink = 0;
        for (size_t p = 0; p < t->rgba.size(); p += 4)
            ink += t->rgba[p + 3] > 200 && t->rgba[p] < 40 && t->rgba[p + 1] < 40 && t->rgba[p + 2] < 50;
        EXPECT_GT(ink, 400) << "an ink line round the figure";
        if (i < 4) {
            top[i] = Covered(*t, 0.75f, 1.f);
            middle[i] = Covered(*t, 0.3f, 0.45f);
        }
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                const std::uint8_t* src = &t->rgba[(static_cast<size_t>(y) * cell + static_cast<size_t>(x)) * 4];
                std::uint8_t* dst = &sheet.rgba[(static_cast<size_t>(y) * static_cast<size_t>(sheet.width) +
                                                 static_cast<size_t>(i * cell + x)) * 4];
                for (int c = 0; c < 3; ++c) dst[c] = static_cast<std::uint8_t>((src[c] * src[3] + 255 * (255 - src[3])) / 255);
            }
    }
    EXPECT_GT(top[0], top[1] + 0.03f) << "raised wings reach up past the head";
    EXPECT_GT(top[1], top[2]) << "and come down";
    EXPECT_EQ(top[1], top[3]) << "the beat passes level on the way back up";
    EXPECT_NEAR(middle[0], middle[2], 0.05f) << "the body stays where it is";
    std::string error;
    EXPECT_TRUE(rt::Screenshot::WritePng(sheet, std::string(QUENDRAL_TEST_BINARY_DIR) + "/story_pictures.png", error)) << error;
}

TEST(StoryPictureTest, UnknownPicturesAndKeysAreRefused) {
    for (const char* recipe : {"picture", "picture(of=unicorn)", "picture(of=dragon, colour=#fff)"}) {
        std::string error;
        EXPECT_FALSE(rt::TextureGen::FromRecipe(recipe, error)) << recipe;
        EXPECT_FALSE(error.empty()) << recipe;
    }
}

}  // namespace
