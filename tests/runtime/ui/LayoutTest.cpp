// Anchored layout across window sizes, canvas scaling, local scale about the pivot, slider fills.
#include "UiFixture.h"

#include "runtime/platform/Screen.h"
#include "runtime/ui/Slider.h"

#include <cmath>
#include <limits>

namespace {

using rt::Rect;
using uitest::UiFixture;

// Checks where rectangles end up on screen after a frame. Each test builds elements under the
// fixture's canvas, changes the window size, a scale or a slider's value, and compares the results
// with figures worked out by hand. Rectangles are given as lower left corner plus size in window
// pixels, with y growing upwards, while offsets and sizes set on elements are in canvas units.
// Where a test reads screenRect(), a Frame() must come first so that the layout reflects the
// change.
class LayoutTest : public UiFixture {};

// Compares field by field with a small tolerance, since scaling and anchoring go through float
// arithmetic; the label tells which element and case failed.
void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

TEST_F(LayoutTest, AnchoredRectsFollowTheWindowAndItsScale) {
    canvas->scaleMode = rt::Canvas::ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1280.f, 720.f};
    canvas->matchWidthOrHeight = 0.f;

    // Top left corner, 10 units in from both edges.
    auto* corner = rt::GameObject::Create("corner", &canvasObject->transform())->AddComponent<rt::RectTransform>();
    // With anchor and pivot both at the top left, the position is the gap between the two corners.
    // At 1280 x 720 the top edge is 720 - 10 = 710, so the lower edge is 710 - 50 = 660.
    corner->anchorMin = corner->anchorMax = corner->pivot = {0.f, 1.f};
    corner->anchoredPosition = {10.f, -10.f};
    corner->sizeDelta = {100.f, 50.f};
    // Stretched over the window, inset by 10 on every side.
    auto* panel = rt::GameObject::Create("panel", &canvasObject->transform())->AddComponent<rt::RectTransform>();
    panel->SetStretch();
    // On a stretched axis sizeDelta adds to the anchored span: 1280 - 20 = 1260 wide, leaving 10
    // on each side.
    panel->sizeDelta = {-20.f, -20.f};
    // Centred in the panel, pivot at its right edge.
    auto* inner = rt::GameObject::Create("inner", &panel->transform())->AddComponent<rt::RectTransform>();
    // The pivot sits 20 above the panel's centre (640, 360), so the element spans x 440 to 640 and
    // y 360 to 400.
    inner->pivot = {1.f, 0.5f};
    inner->anchoredPosition = {0.f, 20.f};
    inner->sizeDelta = {200.f, 40.f};
    // Bottom edge of the panel, half its width.
    auto* bar = rt::GameObject::Create("bar", &panel->transform())->AddComponent<rt::RectTransform>();
    // The anchors span a quarter to three quarters of the panel: 1260 / 2 = 630 wide, starting at
    // 10 + 315 = 325.
    bar->anchorMin = {0.25f, 0.f};
    bar->anchorMax = {0.75f, 0.f};
    bar->pivot = {0.5f, 0.f};
    bar->sizeDelta = {0.f, 30.f};

    struct Case {
        int w, h;
        float scale;
        Rect corner, panel, inner, bar;
    };
    const Case cases[] = {
        {1280, 720, 1.f, {10, 660, 100, 50}, {10, 10, 1260, 700}, {440, 360, 200, 40}, {325, 10, 630, 30}},
        // Twice the width: everything in canvas units doubles.
        {2560, 1440, 2.f, {20, 1320, 200, 100}, {20, 20, 2520, 1400}, {880, 720, 400, 80}, {650, 20, 1260, 60}},
        // Matching the width on a taller window: scale 0.5, the canvas is 1280 x 1600 units.
        {640, 800, 0.5f, {5, 770, 50, 25}, {5, 5, 630, 790}, {220, 400, 100, 20}, {162.5f, 5, 315, 15}},
    };
    for (const Case& c : cases) {
        rt::Screen::SetSize(c.w, c.h);
        Frame();
        const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_FLOAT_EQ(canvas->currentScale(), c.scale) << at;
        // The temporary string lives until the call ends, so its c_str() is valid inside
        // ExpectRect.
        ExpectRect(corner->screenRect(), c.corner, ("corner " + at).c_str());
        ExpectRect(panel->screenRect(), c.panel, ("panel " + at).c_str());
        ExpectRect(inner->screenRect(), c.inner, ("inner " + at).c_str());
        ExpectRect(bar->screenRect(), c.bar, ("bar " + at).c_str());
    }
}

// The blend is a geometric mean, not an arithmetic one: 640 x 1440 gives ratios 0.5 and 2, which
// cancel to 1 at an even match, where plain averaging would give 1.25.
TEST_F(LayoutTest, CanvasScaleBlendsWidthAndHeightLogarithmically) {
    canvas->scaleMode = rt::Canvas::ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1280.f, 720.f};
    struct Case {
        glm::vec2 screen;
        float match, scale;
    };
    const Case cases[] = {
        {{2560, 720}, 0.f, 2.f},
        {{2560, 720}, 1.f, 1.f},
        {{2560, 720}, 0.5f, std::sqrt(2.f)},
        {{640, 1440}, 0.5f, 1.f},
        {{1280, 360}, 7.f, 0.5f},  // clamped to height
    };
    for (const Case& c : cases) {
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFor(c.screen), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    // The match is still 7 from the last case, so height alone decides, yet a zero reference width
    // must still give exactly 1.
    canvas->referenceResolution = {0.f, 720.f};
    EXPECT_EQ(canvas->ScaleFor({1280, 720}), 1.f) << "a broken reference size must not divide by zero";
}

TEST_F(LayoutTest, LocalScaleScalesAboutThePivotAndCarriesToChildren) {
    auto* parent = rt::GameObject::Create("parent", &canvasObject->transform());
    auto* pr = parent->AddComponent<rt::RectTransform>();  // centred, 100 x 100, pivot centre
    parent->transform().SetLocalScale({2.f, 2.f, 1.f});
    auto* child = rt::GameObject::Create("child", &parent->transform());
    auto* cr = child->AddComponent<rt::RectTransform>();
    cr->anchorMin = cr->anchorMax = cr->pivot = {1.f, 1.f};
    cr->sizeDelta = {10.f, 10.f};
    // No RectTransform: fills its parent.
    auto* filler = rt::GameObject::Create("filler", &child->transform());
    auto* image = filler->AddComponent<rt::Image>();

    Frame();
    // Doubling about the centre (640, 360) gives 540 to 740 by 260 to 460. The child hangs from
    // the corner (740, 460) and inherits the scale, so its 10 units become 20 pixels.
    ExpectRect(pr->screenRect(), {540, 260, 200, 200}, "scaled parent");
    ExpectRect(cr->screenRect(), {720, 440, 20, 20}, "child in the scaled corner");
    // Only the filler has an Image, so the single quad is its own and shows the rectangle it took
    // from the child.
    ASSERT_EQ(drawn.interface.size(), 1u);
    EXPECT_EQ(drawn.interface[0].min, glm::vec2(720, 440));
    EXPECT_EQ(drawn.interface[0].max, glm::vec2(740, 460));

    // A mirrored element still gets a rectangle with min below max.
    parent->transform().SetLocalScale({-1.f, 1.f, 1.f});
    Frame();
    ExpectRect(pr->screenRect(), {590, 310, 100, 100}, "mirrored parent");
    (void)image;
}

// The fill's share is (value - min) / (max - min), held within 0 to 1. From the right, a quarter
// of 200 is 50, starting at 300 - 50 = 250; an empty range or NaN gives zero width.
TEST_F(LayoutTest, SliderFillSpansTheValueAlongItsDirection) {
    auto* go = Element("bar", nullptr, {100, 100}, {200, 20});
    auto* slider = go->AddComponent<rt::Slider>();
    auto* fillGo = rt::GameObject::Create("fill", &go->transform());
    auto* fill = fillGo->AddComponent<rt::RectTransform>();
    fill->SetStretch();
    fillGo->AddComponent<rt::Image>();
    slider->fillRect = fill;

    struct Case {
        rt::Slider::Direction dir;
        float min, max, value;
        Rect expected;
    };
    using D = rt::Slider::Direction;
    const Case cases[] = {
        {D::LeftToRight, 0.f, 1.f, 0.25f, {100, 100, 50, 20}},
        {D::RightToLeft, 0.f, 1.f, 0.25f, {250, 100, 50, 20}},
        {D::BottomToTop, 0.f, 1.f, 0.5f, {100, 100, 200, 10}},
        {D::LeftToRight, 10.f, 20.f, 15.f, {100, 100, 100, 20}},
        {D::LeftToRight, 0.f, 1.f, 3.f, {100, 100, 200, 20}},                              // clamped
        {D::LeftToRight, 5.f, 5.f, 5.f, {100, 100, 0, 20}},                                // empty range
        {D::LeftToRight, 0.f, 1.f, std::numeric_limits<float>::quiet_NaN(), {100, 100, 0, 20}},
    };
    for (const Case& c : cases) {
        // Puts the fill back to full stretch, so no case depends on the rectangle the previous one
        // left.
        fill->SetStretch();
        slider->direction = c.dir;
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->value = c.value;
        Frame();
        ExpectRect(fill->screenRect(), c.expected, ("value " + std::to_string(c.value)).c_str());
    }
}

}  // namespace
