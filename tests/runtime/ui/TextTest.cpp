// Text measuring, line breaking and alignment with the real face, the fallbacks when a face is
// missing or broken, and the glyph quads a label draws.
#include "UiFixture.h"

#include "runtime/log/Log.h"
#include "runtime/render/Assets.h"
#include "runtime/ui/Font.h"
#include "runtime/ui/FontAtlas.h"
#include "runtime/ui/TextLayout.h"
#include "runtime/render/Assets.h"
#include "runtime/ui/UiTextures.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using rt::TextAnchor;
using rt::TextLayout;
using rt::TextSettings;

class TextLayoutTest : public ::testing::Test {
protected:
    rt::Engine engine;
    std::shared_ptr<rt::FontAtlas> atlas = rt::Font::Get("DejaVuSans")->AtlasForSize(20);

    float Width(std::string_view text) {
        TextLayout l;
        TextSettings s;
        s.wrap = false;
        l.Build(text, *atlas, s);
        return l.size().x;
    }
    std::vector<std::string> Lines(std::string_view text, float width) {
        TextLayout l;
        TextSettings s;
        s.box = {width, 500.f};
        l.Build(text, *atlas, s);
        std::vector<std::string> out;
        for (int i = 0; i < l.lineCount(); ++i) out.emplace_back(l.Line(text, i));
        return out;
    }
};

TEST_F(TextLayoutTest, TheRealFaceIsLoadedAndMeasuresProportionally) {
    ASSERT_FALSE(rt::Font::Get("DejaVuSans")->isBoxes()) << "install fonts-dejavu-core";
    EXPECT_GT(Width("Hello world"), Width("Hello"));
    EXPECT_GT(Width("WWW"), Width("iii")) << "a proportional face";
    EXPECT_NEAR(Width("ab") , Width("a") + Width("b"), 1.5f);
    EXPECT_EQ(Width(""), 0.f);
    // Around 20 pixels per em: the line is a little taller than that.
    EXPECT_GT(atlas->lineHeight(), 20.f);
    EXPECT_LT(atlas->lineHeight(), 30.f);
}

TEST_F(TextLayoutTest, LinesBreakAtSpacesNewlinesAndInsideOverlongWords) {
    const float twoWords = Width("aaa bbb");
    const float word = std::max({Width("aaa"), Width("bbb"), Width("ccc")});
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"aaa bbb ccc", twoWords + 1.f, {"aaa bbb", "ccc"}},
        {"aaa bbb ccc", word + 1.f, {"aaa", "bbb", "ccc"}},
        {"aaa   bbb", word + 1.f, {"aaa", "bbb"}},  // the spaces at the break go
        {"a\n\nb", 1000.f, {"a", "", "b"}},
        {"a\r\nb\rc", 1000.f, {"a", "b", "c"}},
        {"end\n", 1000.f, {"end", ""}},
        {"abcdef", Width("abc") + 0.5f, {"abc", "def"}},  // cut between characters
        {"x", 0.f, {"x"}},                                // at least one character per line
        {"", 100.f, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.width), c.lines) << '"' << c.text << "\" in " << c.width;

    // Wrapped lines all fit the box.
    TextLayout l;
    TextSettings s;
    s.box = {120.f, 500.f};
    l.Build("The quick brown fox jumps over the lazy dog again and again", *atlas, s);
    EXPECT_GT(l.lineCount(), 3);
    for (const rt::PlacedGlyph& g : l.glyphs()) EXPECT_LE(g.max.x, 121.f);
}

TEST_F(TextLayoutTest, NineWayAlignmentPlacesTheBlockInTheBox) {
    const glm::vec2 box{300.f, 200.f};
    const float w = Width("Hi");
    for (int a = 0; a < 9; ++a) {
        TextLayout l;
        TextSettings s;
        s.box = box;
        s.alignment = static_cast<TextAnchor>(a);
        l.Build("Hi", *atlas, s);
        ASSERT_FALSE(l.glyphs().empty());
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const auto& g : l.glyphs()) {
            minX = std::min(minX, g.min.x);
            maxX = std::max(maxX, g.max.x);
            minY = std::min(minY, g.min.y);
            maxY = std::max(maxY, g.max.y);
        }
        const int col = a % 3, row = a / 3;
        const float expectLeft = col == 0 ? 0.f : col == 1 ? (box.x - w) / 2 : box.x - w;
        EXPECT_NEAR(minX, expectLeft, 3.f) << "alignment " << a;
        const float mid = (minY + maxY) / 2;
        if (row == 0) {
            EXPECT_GT(mid, box.y * 0.8f) << "alignment " << a;
        } else if (row == 1) {
            EXPECT_NEAR(mid, box.y / 2, 6.f) << "alignment " << a;
        } else {
            EXPECT_LT(mid, box.y * 0.2f) << "alignment " << a;
        }
        EXPECT_LE(maxY, box.y + 1.f);
        EXPECT_GE(minY, -6.f);  // descenders may dip below the box a little
    }
}

TEST_F(TextLayoutTest, TruncationDropsLinesThatDoNotFit) {
    TextLayout l;
    TextSettings s;
    s.box = {1000.f, atlas->lineHeight() * 2.2f};
    s.truncate = true;
    l.Build("one\ntwo\nthree", *atlas, s);
    TextLayout all;
    s.truncate = false;
    all.Build("one\ntwo\nthree", *atlas, s);
    EXPECT_LT(l.glyphs().size(), all.glyphs().size());
    EXPECT_EQ(all.glyphs().size(), 11u);
    EXPECT_EQ(l.glyphs().size(), 6u) << "'one' and 'two' fit, 'three' does not";
}

TEST_F(TextLayoutTest, OddTextIsLaidOutWithoutCrashing) {
    TextLayout l;
    TextSettings s;
    s.box = {50.f, 50.f};
    const std::string bad = "\xFF\xC3(\xE2\x82 ok \xF0\x9F\x98\x80 \x01\x7F";
    l.Build(bad, *atlas, s);
    EXPECT_GT(l.glyphs().size(), 2u);
    for (size_t i = 0; i <= bad.size(); ++i) (void)l.CaretAt(i);
    // Characters the face lacks draw its missing-glyph box, not nothing.
    TextLayout han;
    han.Build("\xE4\xB8\xAD", *atlas, s);  // a CJK character
    EXPECT_EQ(han.glyphs().size(), 1u);
}

TEST_F(TextLayoutTest, GlyphsAreBakedIntoTheAtlasWithCoverage) {
    auto big = rt::Font::Get("DejaVuSans")->AtlasForSize(48);
    const rt::GlyphInfo& g = big->Glyph(U'O');
    ASSERT_GE(g.page, 0);
    const rt::Texture& page = *big->page(g.page);
    EXPECT_EQ(page.width, big->pageSide() / 2) << "a size's first page is the small one";
    ASSERT_EQ(page.format, rt::Texture::Format::Coverage);
    // The ring of an O: some covered pixels, and an empty middle.
    auto alphaAt = [&](glm::vec2 uv) {
        const int x = static_cast<int>(uv.x * page.width), y = static_cast<int>(uv.y * page.height);
        return page.rgba[static_cast<size_t>(y) * page.width + x];
    };
    const glm::vec2 centre = (g.uvMin + g.uvMax) * 0.5f;
    EXPECT_LT(alphaAt(centre), 40);
    EXPECT_GT(alphaAt({g.uvMin.x + (g.uvMax.x - g.uvMin.x) * 0.06f, centre.y}), 150);
    EXPECT_EQ(rt::Font::Get("DejaVuSans")->AtlasForSize(48), big) << "one atlas per size";
    // Baking many glyphs fills pages; earlier coordinates stay valid.
    auto huge = rt::Font::Get("DejaVuSans")->AtlasForSize(200);
    const rt::GlyphInfo first = huge->Glyph(U'A');
    for (char32_t c = 0x410; c < 0x450; ++c) huge->Glyph(c);  // Cyrillic capitals and small letters
    for (char32_t c = U'a'; c <= U'z'; ++c) huge->Glyph(c);
    for (char32_t c = U'B'; c <= U'Z'; ++c) huge->Glyph(c);
    EXPECT_GT(huge->pageCount(), 1);
    EXPECT_EQ(huge->page(1)->width, huge->pageSide()) << "pages after the first are full size";
    EXPECT_EQ(huge->Glyph(U'A').uvMin, first.uvMin);
    EXPECT_EQ(huge->Glyph(U'A').page, first.page);
}

TEST(FontFallbackTest, MissingOrBrokenFacesFallBackWithOneError) {
    rt::Engine engine;
    rt::LogCapture log;
    // A name of its own at each run: a face is reported once per process, and tests may repeat.
    static int run = 0;
    const std::string missing = "NoSuchFaceAnywhere" + std::to_string(++run);
    auto f = rt::Font::Get(missing);
    EXPECT_EQ(f, rt::Font::Get("DejaVuSans"));
    rt::Font::Get(missing);
    EXPECT_EQ(log.Lines().size(), 1u) << "logged once, not at every use";
    EXPECT_TRUE(log.Contains(missing));

    // Names are not paths: no lookup outside the font directories.
    const std::string outside = "../../etc/passwd" + std::to_string(run);
    rt::Font::Get(outside);
    EXPECT_TRUE(log.Contains(outside));

    EXPECT_EQ(rt::Font::FromMemory("junk", std::vector<std::uint8_t>(4096, 0xAB)), nullptr);
    EXPECT_EQ(rt::Font::FromMemory("short", {}), nullptr);

    // The last resort: boxes that keep the layout and stay visible.
    auto boxes = rt::Font::Boxes()->AtlasForSize(20);
    TextLayout l;
    TextSettings s;
    s.box = {1000.f, 100.f};
    l.Build("ab c", *boxes, s);
    EXPECT_EQ(l.glyphs().size(), 3u);
    EXPECT_GT(l.size().x, 0.f);
}

// --- The label component

class LabelTest : public uitest::UiFixture {};

TEST_F(LabelTest, LabelDrawsOneTintedQuadPerVisibleGlyph) {
    auto* go = Element("label", nullptr, {100, 100}, {400, 50});
    auto* label = go->AddComponent<rt::Text>();
    label->text = "Hi yo";
    label->fontSize = 24;
    label->color = {1.f, 0.f, 0.f, 0.5f};
    Frame();
    const auto& quads = drawn.interface;
    ASSERT_EQ(quads.size(), 4u) << "the space draws nothing";
    for (const rt::Quad2D& q : quads) {
        EXPECT_EQ(q.color, label->color);
        ASSERT_NE(q.texture, nullptr);
        EXPECT_EQ(q.texture, label->atlas()->page(0));
        EXPECT_GE(q.min.x, 100.f);
        EXPECT_LE(q.max.y, 150.f + 1.f);
        EXPECT_LT(q.min.x, q.max.x);
    }
    EXPECT_LT(quads[0].max.x, quads[3].min.x) << "left to right";
    EXPECT_EQ(label->atlas()->pixelSize(), 24);

    // The canvas scale bakes a bigger atlas rather than stretching the small one.
    canvas->scaleFactor = 2.f;
    Frame();
    EXPECT_EQ(label->atlas()->pixelSize(), 48);
    ASSERT_EQ(drawn.interface.size(), 4u);

    // Text changed by a component is drawn the next frame; an empty label draws nothing.
    label->SetText("");
    Frame();
    EXPECT_TRUE(drawn.interface.empty());
}

TEST_F(LabelTest, PreferredSizeIsInCanvasUnits) {
    auto* label = Element("label", nullptr, {0, 0}, {10, 10})->AddComponent<rt::Text>();
    label->text = "Width: 1280";
    label->fontSize = 20;
    Frame();
    const glm::vec2 one = label->PreferredSize();
    canvas->scaleFactor = 2.f;
    Frame();
    const glm::vec2 two = label->PreferredSize();
    EXPECT_GT(one.x, 80.f);
    EXPECT_NEAR(two.x, one.x, one.x * 0.05f) << "the same size in canvas units at any scale";
}

TEST_F(LabelTest, ImageDrawsOneQuadWithColourTextureAndRect) {
    auto tex = std::make_shared<rt::Texture>();
    tex->name = "coin";
    // The content's resolver comes back afterwards: later tests draw scenes that name textures.
    struct Restore {
        rt::UiTextures::Resolver previous = rt::UiTextures::CurrentResolver();
        ~Restore() { rt::UiTextures::SetResolver(std::move(previous)); }
    } restore;
    rt::UiTextures::SetResolver([tex](std::string_view name) { return name == "coin" ? tex : nullptr; });
    auto* go = Element("icon", nullptr, {10, 20}, {30, 40});
    auto* image = go->AddComponent<rt::Image>();
    image->color = {0.f, 1.f, 0.f, 0.25f};
    image->sprite = "coin";
    auto* hidden = Element("hidden", nullptr, {0, 0}, {10, 10});
    hidden->AddComponent<rt::Image>();
    hidden->SetActive(false);
    Frame();
    const auto& quads = drawn.interface;
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].min, glm::vec2(10, 20));
    EXPECT_EQ(quads[0].max, glm::vec2(40, 60));
    EXPECT_EQ(quads[0].color, image->color);
    EXPECT_EQ(quads[0].texture, tex);

    // An unknown name logs once and draws plain colour; a texture from code wins.
    rt::LogCapture log;
    image->sprite = "nope";
    Frame();
    Frame();
    EXPECT_EQ(drawn.interface[0].texture, nullptr);
    EXPECT_EQ(log.CountErrors("Image on 'icon': no texture named 'nope'; drawn in plain colour"), 1);
    auto mine = std::make_shared<rt::Texture>();
    image->SetTexture(mine);
    Frame();
    EXPECT_EQ(drawn.interface[0].texture, mine);
    rt::UiTextures::SetResolver(nullptr);
}

}  // namespace
