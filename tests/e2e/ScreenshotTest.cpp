// Frames of the game as a player sees them, drawn on the software renderer: the endless climb
// (tower, the three kinds of platform, the avatar), the HUD in play, and the first level's win
// screen. Checked for what must be visible, not for exact pixels; each frame is also saved as a PNG
// in the build's test folder for a person to look at.
#include "climb/Autopilot.h"
#include "climb/ControllerManager.h"
#include "climb/PlayerEntity.h"
#include "core/Mediator.h"
#include "levels/LevelEndTrigger.h"
#include "levels/Loading.h"
#include "runtime/data/ContentPath.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/data/TemplateStore.h"
#include "runtime/platform/Screen.h"
#include "runtime/platform/Window.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/random/Random.h"
#include "runtime/render/Camera.h"
#include "runtime/render/GlBackend.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/render/Screenshot.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/ScreenSize.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

constexpr int kW = 640, kH = 360;

struct Rgb {
    int r, g, b;
};

// Pixel classes for the content's materials under the scene's light and fog (lit surfaces land
// well below and a little above their texture colours, so the tests compare channels, not values).
bool Brick(Rgb c) { return c.r >= c.g && c.g >= c.b && c.r - c.b >= 8 && c.r - c.b <= 50 && c.r >= 45 && c.r <= 215; }
bool Grass(Rgb c) { return c.g > c.r + 10 && c.r > c.b + 25 && c.g >= 60; }
// Wood and the tower's tan trim are both warm browns; wood has far less blue for its red.
bool Wood(Rgb c) {
    const float g = static_cast<float>(c.g) / static_cast<float>(std::max(c.r, 1)), b = static_cast<float>(c.b) / static_cast<float>(std::max(c.r, 1));
    return c.r >= 60 && g >= 0.62f && g <= 0.82f && b >= 0.3f && b <= 0.55f;
}
bool Lava(Rgb c) { return c.r >= 140 && c.r > c.g + 40 && c.b < 50; }
bool Shirt(Rgb c) { return c.b >= 120 && c.b > c.r + 70 && c.b > c.g + 40; }
bool LightText(Rgb c) { return c.r >= 215 && c.g >= 215 && c.b >= 215; }
bool PotionTeal(Rgb c) { return c.g > c.r + 45 && c.b > c.r + 60 && c.r < 60; }
bool TitleYellow(Rgb c) { return c.r >= 220 && c.g >= 190 && c.b <= 120; }
bool ButtonBlue(Rgb c) { return std::abs(c.r - 59) <= 12 && std::abs(c.g - 130) <= 12 && std::abs(c.b - 246) <= 12; }
bool ButtonGrey(Rgb c) { return std::abs(c.r - 100) <= 10 && std::abs(c.g - 116) <= 10 && std::abs(c.b - 139) <= 10; }

// A rectangle of the image in pixels, origin lower left, end exclusive.
struct Area {
    int x0, y0, x1, y1;
};

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // As in the render tests: Mesa's cache thread trips the leak checker, and GL stays loaded
        // for the whole run because unloading Mesa leaks.
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        static const bool glKept = [] { return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0; }();
        (void)glKept;
        // No Assets::Clear here: the content's materials are published once per process, and later
        // scene loads would find them gone.
        rt::Screen::Reset();
        rt::Prefs::Install(store.get());
        rt::WindowOptions o;
        o.width = kW;
        o.height = kH;
        o.hidden = true;
        o.vsync = false;
        std::string error;
        window = rt::Window::Open(o, error);
        if (!window) GTEST_SKIP() << "no GL window could be created here: " << error;
        rt::ScreenSize::Set(kW, kH);
        gl = rt::GlBackend::Create(window->contextAlive(), error);
        ASSERT_TRUE(gl) << error;
        rt::Random::Seed(7);
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
    }

    void TearDown() override {
        engine.GetSystem<rt::RenderSystem>().SetBackend(nullptr);
        gl.reset();
        window.reset();
        rt::Prefs::Install(nullptr);
        rt::ScreenSize::Reset();
        rt::Screen::Reset();
    }

    // The scene played headless by the autopilot: drawing every frame on the software renderer
    // would only slow the run down.
    void Play(const char* scene) {
        auto* pilot = rt::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
        rt::DontDestroyOnLoad(&pilot->gameObject());
        ASSERT_TRUE(engine.LoadSceneNow(scene));
    }

    // Draws one frame and saves it as `name`.png beside the tests.
    rt::FrameImage Draw(const std::string& name) {
        auto& renderer = engine.GetSystem<rt::RenderSystem>();
        if (gl) renderer.SetBackend(std::move(gl));
        engine.Step();
        rt::FrameImage img;
        EXPECT_TRUE(renderer.backend().ReadPixels(img));
        EXPECT_EQ(img.width, kW);
        EXPECT_EQ(img.height, kH);
        std::string error;
        const std::string path = std::string(QUENDRAL_TEST_BINARY_DIR) + "/" + name + ".png";
        EXPECT_TRUE(rt::Screenshot::WritePng(img, path, error)) << error;
        return img;
    }

    static Rgb At(const rt::FrameImage& img, int x, int y) {
        const std::uint8_t* p = img.At(x, y);
        return {p[0], p[1], p[2]};
    }
    static int Count(const rt::FrameImage& img, Area a, const std::function<bool(Rgb)>& is) {
        int n = 0;
        for (int y = std::max(a.y0, 0); y < std::min(a.y1, img.height); ++y)
            for (int x = std::max(a.x0, 0); x < std::min(a.x1, img.width); ++x) n += is(At(img, x, y)) ? 1 : 0;
        return n;
    }
    static Area Whole() { return {0, 0, kW, kH}; }

    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    rt::Engine engine;
    std::unique_ptr<rt::Window> window;
    std::unique_ptr<rt::GlBackend> gl;
};

// A platform of the template placed as the spawner places them, `above` units over the avatar at
// its bearing, so the camera sees it.
void AddPlatformAboveAvatar(Mediator& m, const char* templateName, float above) {
    std::string error;
    rt::GameObject* templ = rt::TemplateStore::Instance().Get(rt::ContentPath::DefaultDir(), templateName, error);
    ASSERT_NE(templ, nullptr) << error;
    const glm::vec3 axis = m.Tower->transform().position();
    const glm::vec3 avatar = m.Player->transform().position();
    const glm::vec3 at(avatar.x, avatar.y + above, avatar.z);
    rt::GameObject* clone = rt::Instantiate(*templ, at, glm::quat(1, 0, 0, 0));
    const glm::vec3 centre(axis.x, at.y, axis.z);
    clone->transform().LookAt(centre + (at - centre) * 2.f);
    clone->transform().SetParent(&m.Tower->transform(), true);
}

TEST_F(ScreenshotTest, TheClimbShowsTowerPlatformsAvatarAndHud) {
    Play("Endless");
    engine.StepSeconds(4.f);
    Mediator* m = Mediator::Instance();
    ASSERT_TRUE(m && m->Player && m->Tower);

    // The seeded mix decides which kinds are in view; a kind that is not gets one placed in view.
    rt::FrameImage img = Draw("climb_endless");
    const bool lavaShown = Count(img, Whole(), Lava) >= 150, woodShown = Count(img, Whole(), Wood) >= 150;
    if (!lavaShown) AddPlatformAboveAvatar(*m, "Platform_Lava", 3.f);
    if (!woodShown) AddPlatformAboveAvatar(*m, "Platform_Broken", 6.f);
    if (!lavaShown || !woodShown) img = Draw("climb_endless");

    const Area centre{kW * 3 / 10, kH / 5, kW * 7 / 10, kH * 4 / 5};
    const int centreArea = (centre.x1 - centre.x0) * (centre.y1 - centre.y0);
    EXPECT_GT(Count(img, centre, Brick), centreArea * 2 / 5) << "the tower's bricks fill the middle";
    EXPECT_GE(Count(img, Whole(), Grass), 300) << "basic platforms";
    EXPECT_GE(Count(img, Whole(), Wood), 150) << "breaking platforms";
    EXPECT_GE(Count(img, Whole(), Lava), 150) << "a lava platform";

    const glm::vec3 avatar = rt::Camera::main()->WorldToScreenPoint(m->Player->transform().position());
    ASSERT_GT(avatar.z, 0.f) << "the avatar is in front of the camera";
    const int ax = static_cast<int>(avatar.x), ay = static_cast<int>(avatar.y);
    EXPECT_GE(Count(img, {ax - 40, ay - 40, ax + 40, ay + 60}, Shirt), 20)
        << "the avatar's shirt near its projected position " << ax << "," << ay;
    EXPECT_LT(Count(img, Whole(), Shirt), kW * kH / 50) << "and not everywhere";

    // The HUD: the wallet at the top left and the height at the top middle; the potion at the bottom right.
    const int band = kH / 7;
    EXPECT_GE(Count(img, {0, kH - band, kW / 3, kH}, LightText), 15) << "the wallet";
    EXPECT_GE(Count(img, {kW / 3, kH - band, kW * 2 / 3, kH}, LightText), 15) << "the height label";
    EXPECT_GE(Count(img, {kW * 3 / 4, 0, kW, kH / 4}, PotionTeal), 500) << "the potion button";
    EXPECT_LT(Count(img, {0, 0, kW / 4, kH / 4}, PotionTeal), 50) << "only at the right";
}

TEST_F(ScreenshotTest, TheWinScreenShowsItsTitleAndButtons) {
    Play("Level_1");
    int frames = 0;
    while (!LevelEndTrigger::LevelComplete && frames < 60 * 90) {
        engine.Step();
        ++frames;
    }
    ASSERT_TRUE(LevelEndTrigger::LevelComplete) << "the autopilot reaches the roof";
    engine.StepSeconds(18.f);
    Mediator* m = Mediator::Instance();
    ASSERT_TRUE(m && m->WinScreen && m->WinScreen->activeInHierarchy());

    const rt::FrameImage img = Draw("win_screen");
    EXPECT_GE(Count(img, {kW / 5, kH * 3 / 5, kW * 4 / 5, kH}, TitleYellow), 200) << "the title in the upper middle";
    EXPECT_LT(Count(img, {0, 0, kW, kH / 2}, TitleYellow), 50) << "and not below";
    const Area buttons{kW / 5, kH / 5, kW * 4 / 5, kH / 2};
    const Area left{buttons.x0, buttons.y0, kW / 2, buttons.y1}, right{kW / 2, buttons.y0, buttons.x1, buttons.y1};
    EXPECT_GE(Count(img, left, ButtonBlue), 1500) << "play again, left of the middle";
    EXPECT_GE(Count(img, right, ButtonGrey), 1500) << "menu, right of the middle";
    EXPECT_LT(Count(img, right, ButtonBlue), 100);
}

// --- The flow's screens: the main menu, the map with two levels done, the loading screen and a
// level of each world.

bool Near(Rgb c, int r, int g, int b, int tolerance) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}
std::function<bool(Rgb)> Colour(int r, int g, int b, int tolerance = 14) {
    return [=](Rgb c) { return Near(c, r, g, b, tolerance); };
}

// A widget's rectangle in the image's pixels.
Area AreaOf(const char* path) {
    rt::GameObject* o = rt::GameObject::Find(path);
    EXPECT_NE(o, nullptr) << path;
    auto* r = o ? o->GetComponent<rt::RectTransform>() : nullptr;
    if (!r) return {0, 0, 0, 0};
    const rt::Rect& rect = r->screenRect();
    return {static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.x + rect.width),
            static_cast<int>(rect.y + rect.height)};
}

TEST_F(ScreenshotTest, TheMainMenuShowsItsButtonsBesideTheClimber) {
    ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
    engine.StepSeconds(1.f);
    const rt::FrameImage img = Draw("main_menu");
    const Area left{0, 0, kW / 3, kH};
    EXPECT_GE(Count(img, left, Colour(0x16, 0xa3, 0x4a)), 1500) << "story";
    EXPECT_GE(Count(img, left, Colour(0x25, 0x63, 0xeb)), 1500) << "endless";
    EXPECT_GE(Count(img, left, Colour(0x7c, 0x3a, 0xed)), 1500) << "endless, harder";
    EXPECT_GE(Count(img, left, Colour(0xd9, 0x77, 0x06)), 1500) << "shop";
    EXPECT_LT(Count(img, {kW / 3, 0, kW, kH}, Colour(0x25, 0x63, 0xeb)), 100) << "the buttons stay at the left";
    EXPECT_LT(Count(img, Whole(), Colour(0xb9, 0x1c, 0x1c)), 50) << "no developer button for players";
    EXPECT_GE(Count(img, {kW / 3, kH * 3 / 4, kW * 2 / 3, kH}, [](Rgb c) { return c.r >= 230 && c.g >= 225 && c.b >= 180; }), 300)
        << "the title";
    EXPECT_GE(Count(img, {kW * 2 / 5, 0, kW * 3 / 5, kH / 2}, Shirt), 20) << "the climber stands at the middle";
}

TEST_F(ScreenshotTest, TheMapTicksOffTheTwoLevelsDone) {
    for (const char* key : {"Level1", "Level2", "Level3"}) rt::Prefs::SetInt(key, 1);
    ASSERT_TRUE(engine.LoadSceneNow("StoryMenu"));
    engine.StepSeconds(1.f);
    const rt::FrameImage img = Draw("map_two_levels_done");
    const auto tick = Colour(0xfd, 0xe0, 0x47, 20);
    for (const char* done : {"MapUI/Levels/L1", "MapUI/Levels/L2"}) {
        const Area a = AreaOf(done);
        EXPECT_GE(Count(img, {a.x0, a.y0, a.x1 + 20, a.y1 + 20}, tick), 60) << done << " is ticked";
    }
    const Area open = AreaOf("MapUI/Levels/L3");
    EXPECT_LT(Count(img, {open.x0, open.y0, open.x1 + 20, open.y1 + 20}, tick), 10) << "level 3 is open, not done";
    EXPECT_GE(Count(img, {open.x0, open.y0, open.x1, open.y1}, Colour(0x16, 0xa3, 0x4a)), 400) << "and clickable";
    EXPECT_GE(Count(img, Whole(), Grass), 3000) << "the first world's meadow";
    EXPECT_GE(Count(img, Whole(), Brick), 300) << "its towers";
}

TEST_F(ScreenshotTest, TheLoadingScreenPromptsWithItsContinueButton) {
    Loading::m_DestinationLevel = "Level_6";
    ASSERT_TRUE(engine.LoadSceneNow("Loading"));
    engine.StepSeconds(3.2f);
    const rt::FrameImage img = Draw("loading");
    const Area button = AreaOf("LoadingUI/Continue");
    const int buttonArea = (button.x1 - button.x0) * (button.y1 - button.y0);
    EXPECT_GE(Count(img, button, Colour(0x16, 0xa3, 0x4a)), buttonArea / 2) << "the continue button";
    EXPECT_GE(Count(img, AreaOf("LoadingUI/Status"), LightText), 100) << "the prompt";
    EXPECT_GE(Count(img, AreaOf("LoadingUI/Tip"), LightText), 100) << "the tip";
    EXPECT_GE(Count(img, {0, 0, kW, kH / 5}, Colour(0x1e, 0x29, 0x3b, 6)), kW * kH / 8) << "the dark backdrop";
    Loading::m_DestinationLevel.clear();
}

TEST_F(ScreenshotTest, EachWorldClimbsInItsOwnLook) {
    const struct {
        const char* scene;
        const char* shot;
        Rgb sky;
        std::function<bool(Rgb)> platform;  // the world's basic platform
        const char* what;
    } worlds[] = {
        {"Level_1", "world1_level1", {0x8e, 0xcd, 0xf0}, Grass, "green stone"},
        {"Level_5", "world2_level5", {0xbc, 0xd9, 0xee}, [](Rgb c) { return c.b >= 170 && c.g >= 150 && c.r < c.g - 10 && c.b > c.r + 30; }, "ice"},
        {"Level_9", "world3_level9", {0xf0, 0xa8, 0x68}, [](Rgb c) { return c.g > c.r + 30 && c.b > c.r + 20; }, "turquoise"},
        {"Level_13", "world4_level13", {0x2a, 0x16, 0x30}, [](Rgb c) { return c.b > c.g + 25 && c.r > c.g + 10 && c.b >= 90; }, "slate"},
    };
    for (const auto& w : worlds) {
        SCOPED_TRACE(w.scene);
        Play(w.scene);
        engine.StepSeconds(3.f);
        const rt::FrameImage img = Draw(w.shot);
        const auto sky = Colour(w.sky.r, w.sky.g, w.sky.b, 8);
        EXPECT_GE(Count(img, {0, kH / 4, kW / 6, kH * 3 / 4}, sky) + Count(img, {kW * 5 / 6, kH / 4, kW, kH * 3 / 4}, sky),
                  kW * kH / 20)
            << "the world's sky at the sides";
        EXPECT_GE(Count(img, Whole(), w.platform), 250) << w.what << " platforms";
        rt::Destroy(rt::GameObject::Find("Autopilot"));
        engine.Step();
    }
}

}  // namespace
