// Frames of the game as a player sees them, drawn on the software renderer: the endless climb
// (tower, the three kinds of platform, the avatar), the HUD in play, and the first level's win
// screen. Checked for what must be visible, not for exact pixels; each frame is also saved as a PNG
// in the build's test folder for a person to look at.
#include "climb/Autopilot.h"
#include "e2e/CharacterFlow.h"
#include "climb/ControllerManager.h"
#include "climb/PlayerEntity.h"
#include "core/Mediator.h"
#include "levels/LevelEndTrigger.h"
#include "climb/LavaPlatform.h"
#include "runtime/physics/Rigidbody.h"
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
#include "runtime/ui/ScreenSize.h"
#include "core/GameSettings.h"
#include "core/GameStatistics.h"
#include "runtime/input/Input.h"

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
// The dressed avatar: the ninja's dark cloth under a purple and a teal tint, a bright pink cape and a
// golden crown.
bool NinjaPurple(Rgb c) { return c.b >= c.g + 30 && c.r >= c.g + 10 && c.b > c.r && c.b < 150; }
bool NinjaTeal(Rgb c) { return c.g >= c.r + 30 && c.b >= c.r + 30 && c.g < 110; }
bool CapePink(Rgb c) { return c.r >= c.g + 100 && c.b >= c.g + 40 && c.r > c.b; }
bool CrownGold(Rgb c) { return c.r >= 190 && c.g >= 150 && c.b <= 100 && c.r >= c.g; }
bool ButtonGrey(Rgb c) { return std::abs(c.r - 100) <= 10 && std::abs(c.g - 116) <= 10 && std::abs(c.b - 139) <= 10; }
// The settings and statistics screens: their dark panel, the slate of a row's buttons, a volume's
// blue fill and the menu focus's amber frame.
bool PanelDark(Rgb c) { return c.r <= 25 && c.g <= 30 && c.b <= 45; }
bool Slate(Rgb c) { return std::abs(c.r - 51) <= 8 && std::abs(c.g - 65) <= 8 && std::abs(c.b - 85) <= 8; }
bool FillBlue(Rgb c) { return c.b >= 190 && c.b > c.r + 120 && c.g > c.r + 30; }
bool FocusAmber(Rgb c) { return c.r >= 240 && c.g >= 190 && c.g <= 225 && c.b <= 70; }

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

// The look chosen by a new player, created and dressed by injected input, worn in the first level:
// the ninja's dark outfit in the purple chosen for the shirt, the pink cape it leaves bright, and the
// crown on the head.
TEST_F(ScreenshotTest, TheFirstLevelShowsTheChosenOutfitHatAndColours) {
    auto scenes = std::make_shared<chare2e::ScenesWithStandIns>();
    engine.SetSceneSource(scenes);
    chare2e::CreateCharacter(engine, 0, 2, "Rowan");
    engine.StepFrames(90);
    rt::Prefs::SetString("OWNS_CLOTHES_Ninja", "");
    rt::Prefs::SetString("OWNS_HAT_3", "");
    chare2e::Dress(engine, "MaleClothes6", "Hat4", {{"Shirt", "Color9"}, {"Cape", "Color13"}, {"Pants", "Color10"}});
    ASSERT_TRUE(engine.LoadSceneNow("Level_1"));
    engine.StepSeconds(1.f);
    Mediator* m = Mediator::Instance();
    ASSERT_TRUE(m && m->Player);
    const rt::FrameImage img = Draw("level1_dressed");
    const glm::vec3 avatar = rt::Camera::main()->WorldToScreenPoint(m->Player->transform().position());
    ASSERT_GT(avatar.z, 0.f);
    const int ax = static_cast<int>(avatar.x), ay = static_cast<int>(avatar.y);
    const Area around{ax - 40, ay - 40, ax + 40, ay + 50};
    auto centreY = [&](const std::function<bool(Rgb)>& is) {
        long sum = 0, n = 0;
        for (int y = around.y0; y < around.y1; ++y)
            for (int x = around.x0; x < around.x1; ++x)
                if (is(At(img, x, y))) sum += y, ++n;
        return n ? static_cast<float>(sum) / static_cast<float>(n) : -1.f;
    };
    EXPECT_GE(Count(img, around, NinjaPurple), 8) << "the dark outfit in the chosen purple";
    EXPECT_EQ(Count(img, around, Shirt), 0) << "not the default blue shirt";
    EXPECT_GE(Count(img, around, NinjaTeal), 6) << "the trousers in the chosen teal";
    EXPECT_GE(Count(img, around, CapePink), 2) << "the pink cape";
    EXPECT_GE(Count(img, around, CrownGold), 5) << "the crown";
    EXPECT_GT(centreY(CrownGold), centreY(NinjaPurple) + 6.f) << "on the head, above the shirt";
    EXPECT_LT(Count(img, Whole(), NinjaPurple), 400) << "and only on the avatar";
}

// The settings screen as the title opens it, after a volume was lowered and the keys were used: the
// panel, the three tabs (the shown one blue), the rows' buttons, the volumes' fills, the focus.
TEST_F(ScreenshotTest, TheSettingsScreenShowsItsTabsRowsFillsAndFocus) {
    GameSettings::Set("music_volume", 0.6f);
    ASSERT_TRUE(engine.LoadSceneNow("Settings"));
    engine.StepFrames(40);
    for (const rt::Key k : {rt::Key::DownArrow, rt::Key::DownArrow}) {
        rt::Input::SetKey(k, true);
        engine.Step();
        rt::Input::SetKey(k, false);
        engine.Step();
    }
    const rt::FrameImage img = Draw("settings_screen");
    EXPECT_GT(Count(img, Whole(), PanelDark), kW * kH / 3) << "the dark panel";
    EXPECT_GE(Count(img, {0, kH * 3 / 4, kW / 3, kH * 7 / 8}, ButtonBlue), 1500) << "the shown tab, upper left";
    EXPECT_GE(Count(img, {kW / 3, kH * 3 / 4, kW, kH * 7 / 8}, Slate), 2000) << "the other two tabs";
    EXPECT_GE(Count(img, {kW / 4, kH / 5, kW * 3 / 4, kH * 3 / 4}, Slate), 1500) << "the rows' buttons";
    EXPECT_GE(Count(img, {kW / 4, kH / 2, kW * 3 / 4, kH * 3 / 4}, FillBlue), 400) << "the volumes' fills";
    EXPECT_GE(Count(img, {kW / 4, kH * 3 / 5, kW * 3 / 4, kH * 4 / 5}, FocusAmber), 100) << "the focus, on a row";
    EXPECT_GE(Count(img, {kW / 4, kH / 5, kW / 2, kH * 3 / 4}, LightText), 60) << "the rows' names";
    EXPECT_GE(Count(img, {kW / 2, 0, kW, kH / 8}, ButtonBlue), 1000) << "back, lower right";
}

TEST_F(ScreenshotTest, TheStatisticsScreenShowsItsFigures) {
    GameStatistics::Add(GameStatistics::kJumps, 1234);
    GameStatistics::Add(GameStatistics::kTimePlayed, 3725);
    GameStatistics::Add(GameStatistics::kRuns, 12);
    GameStatistics::OfferHeight("Endless", 321.5f);
    GameStatistics::Flush();
    ASSERT_TRUE(engine.LoadSceneNow("Statistics"));
    engine.StepFrames(40);
    const rt::FrameImage img = Draw("statistics_screen");
    EXPECT_GT(Count(img, Whole(), PanelDark), kW * kH / 3) << "the dark panel";
    const auto warm = [](Rgb c) { return c.r >= 235 && c.g >= 230 && c.b >= 190 && c.b <= 225; };
    EXPECT_GE(Count(img, {kW / 4, kH / 5, kW / 2, kH * 4 / 5}, warm), 30) << "the left column's figures";
    EXPECT_GE(Count(img, {kW * 3 / 4, kH / 5, kW, kH * 4 / 5}, warm), 30) << "the right column's figures";
    EXPECT_GE(Count(img, {0, kH / 5, kW / 4, kH * 4 / 5}, LightText), 50) << "the names";
    EXPECT_GE(Count(img, {kW / 3, 0, kW * 2 / 3, kH / 8}, ButtonBlue), 1000) << "back, at the bottom";
}

// Hazards told apart by shape and pattern, not by colour alone: a hot lava platform's spikes in
// black and yellow stripes, and a falling rock's striped arrow on the platform it will pass.
TEST_F(ScreenshotTest, HotLavaAndAFallingRocksLandingShowTheirMarks) {
    Play("Endless");
    engine.StepSeconds(1.f);
    Mediator* m = Mediator::Instance();
    ASSERT_TRUE(m && m->Player && m->Tower);
    const rt::FrameImage before = Draw("hazards_before");
    AddPlatformAboveAvatar(*m, "Platform_Lava", 2.5f);
    engine.Step();
    for (LavaPlatform* lava : engine.FindObjectsOfType<LavaPlatform>()) lava->SetIsKiller(true);
    // A rock above the avatar: its mark lies on the platform below it.
    std::string error;
    rt::GameObject* rock = rt::TemplateStore::Instance().Get(rt::ContentPath::DefaultDir(), "Rock", error);
    ASSERT_NE(rock, nullptr) << error;
    const glm::vec3 at = m->Player->transform().position();
    rt::GameObject* drop = rt::Instantiate(*rock, at + glm::vec3(0.f, 9.f, 0.f), glm::quat(1, 0, 0, 0));
    drop->GetComponent<rt::Rigidbody>()->useGravity = false;
    engine.StepFrames(2);
    const rt::FrameImage img = Draw("hazards");
    const auto stripeYellow = [](Rgb c) { return c.r >= 150 && c.g >= 120 && c.b <= 40 && c.r - c.g < 60; };
    EXPECT_LT(Count(before, Whole(), stripeYellow), 20) << "no warning stripes before";
    EXPECT_GE(Count(img, Whole(), stripeYellow), 80) << "the spikes' and the arrow's stripes";
}

// The end of a run says what ended it, between the title and the coins.
TEST_F(ScreenshotTest, TheFailScreenSaysWhatEndedTheRun) {
    Play("Endless");
    engine.StepSeconds(1.f);
    Mediator* m = Mediator::Instance();
    ASSERT_TRUE(m && m->Player);
    rt::Transform& avatar = m->Player->transform();
    avatar.SetPosition(avatar.position() - glm::vec3(0.f, 40.f, 0.f));
    engine.StepSeconds(1.5f);
    ASSERT_TRUE(m->FailScreen && m->FailScreen->activeInHierarchy());
    const rt::FrameImage img = Draw("fail_screen");
    const auto recapYellow = [](Rgb c) { return c.r >= 230 && c.g >= 200 && c.b >= 100 && c.b <= 170; };
    EXPECT_GE(Count(img, {kW / 5, kH * 3 / 5, kW * 4 / 5, kH * 4 / 5}, recapYellow), 90) << "the recap line";
    EXPECT_LT(Count(img, {0, 0, kW, kH / 2}, recapYellow), 30) << "and nowhere below";
}

}  // namespace
