// Frames of the game as a player sees them, drawn on the software renderer: the endless climb
// (tower, the three kinds of platform, the avatar), the HUD in play, the first level's tower window
// and win screen. Checked for what must be visible, not for exact pixels; each frame is also saved as a PNG
// in the build's test folder for a person to look at.
#include "abilities/AttackAbility.h"
#include "abilities/AttackableTarget.h"
#include "abilities/LightningAttack.h"
#include "bosses/Dragon.h"
#include "bosses/DragonHead.h"
#include "bosses/DragonHeadTarget.h"
#include "climb/Autopilot.h"
#include "e2e/CharacterFlow.h"
#include "climb/Coin.h"
#include "runtime/render/Renderer.h"
#include "climb/ControllerManager.h"
#include "climb/PlayerEntity.h"
#include "core/Mediator.h"
#include "economy/Bank.h"
#include "economy/SetPurchaseDialog.h"
#include "economy/ShopPanel.h"
#include "economy/ShopTabs.h"
#include "levels/LevelEndTrigger.h"
#include "climb/LavaPlatform.h"
#include "runtime/physics/Rigidbody.h"
#include "levels/Loading.h"
#include "runtime/data/ContentPath.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/data/TemplateStore.h"
#include "runtime/input/Input.h"
#include "runtime/platform/Screen.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/random/Random.h"
#include "runtime/render/Camera.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/GameObject.h"
#include "core/GameSettings.h"
#include "core/GameStatistics.h"
#include "runtime/input/Input.h"
#include "runtime/ui/RectTransform.h"
#include "story/FirstTimeDragon.h"
#include "support/ScopedDiskPrefs.h"
#include "support/SoftwareFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
// A coin's gold: bright, its green well under its red, little blue.
bool CoinGold(Rgb c) {
    const float g = static_cast<float>(c.g) / static_cast<float>(std::max(c.r, 1)), b = static_cast<float>(c.b) / static_cast<float>(std::max(c.r, 1));
    return c.r >= 150 && g >= 0.6f && g <= 0.9f && b <= 0.45f;
}
bool LightText(Rgb c) { return c.r >= 215 && c.g >= 215 && c.b >= 215; }
bool PotionTeal(Rgb c) { return c.g > c.r + 45 && c.b > c.r + 60 && c.r < 60; }
bool TitleYellow(Rgb c) { return c.r >= 220 && c.g >= 190 && c.b <= 120; }
bool ButtonBlue(Rgb c) { return std::abs(c.r - 59) <= 12 && std::abs(c.g - 130) <= 12 && std::abs(c.b - 246) <= 12; }
// The dressed avatar: the mage's dark cloth under a purple and a teal tint, a bright pink cape and a
// golden crown.
bool RobePurple(Rgb c) { return c.b >= c.g + 30 && c.r >= c.g + 10 && c.b > c.r && c.b < 150; }
bool RobeTeal(Rgb c) { return c.g >= c.r + 30 && c.b >= c.r + 30 && c.g < 110; }
bool CapePink(Rgb c) { return c.r >= c.g + 100 && c.b >= c.g + 40 && c.r > c.b; }
bool CrownGold(Rgb c) { return c.r >= 190 && c.g >= 150 && c.b <= 100 && c.r >= c.g; }
bool HeartRed(Rgb c) { return c.r >= 180 && c.g < 80 && c.b < 110; }
bool BoltYellow(Rgb c) { return c.r >= 200 && c.g >= 170 && c.b < 80; }
bool DepositGreen(Rgb c) { return c.g >= 110 && c.g > c.r + 60 && c.g > c.b + 40; }
// The dragon's scales and the health bar's fill: a strong red, with little green.
bool DragonRed(Rgb c) { return c.r >= 70 && c.r > 3 * c.g && c.r > c.b + 25; }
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
        rt::Prefs::Install(store.get());
        const std::string unavailable = frame.Open(kW, kH);
        if (!unavailable.empty()) GTEST_SKIP() << unavailable;
        rt::Random::Seed(7);
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
    }

    void TearDown() override {
        frame.Close(engine);
        rt::Prefs::Install(nullptr);
    }

    // The scene played headless by the autopilot: drawing every frame on the software renderer
    // would only slow the run down.
    void Play(const char* scene) {
        auto* pilot = rt::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
        rt::DontDestroyOnLoad(&pilot->gameObject());
        ASSERT_TRUE(engine.LoadSceneNow(scene));
    }

    void PlayToTheRoofOfTheFirstLevel() {
        Play("Level_1");
        int frames = 0;
        while (!LevelEndTrigger::LevelComplete && frames < 60 * 90) {
            engine.Step();
            ++frames;
        }
        ASSERT_TRUE(LevelEndTrigger::LevelComplete) << "the autopilot reaches the roof";
    }

    // Draws one frame and saves it as `name`.png beside the tests.
    rt::FrameImage Draw(const std::string& name) { return frame.Draw(engine, name); }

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
    testkit::SoftwareFrame frame;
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
    ASSERT_NO_FATAL_FAILURE(PlayToTheRoofOfTheFirstLevel());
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

// The look chosen by a new player, all by injected input: created on the creation screen, the crown
// and the mage's robe bought in the shop and worn from its wardrobe in a purple shirt, a pink cape and
// teal trousers; then the game restarts and the first level shows them: the dark robe in the purple,
// the pink cape it leaves bright, and the crown on the head.
TEST_F(ScreenshotTest, TheFirstLevelShowsTheChosenOutfitHatAndColours) {
    ScopedDiskPrefs disk("quendral_dressed");
    auto scenes = std::make_shared<chare2e::ScenesWithStandIns>();
    engine.SetSceneSource(scenes);
    chare2e::CreateCharacter(engine, 0, 2, "Rowan");
    engine.StepFrames(90);
    rt::Prefs::SetFloat("WALLET_MONEY", 800.f);  // a few climbs later
    chare2e::OpenShop(engine);
    chare2e::Buy(engine, "Hats", "Hats/Hat8");
    chare2e::Buy(engine, "Outfits", "Outfits/MaleClothing/Outfit4");
    chare2e::Dress(engine, "MaleClothes5", "Hat9", {{"Shirt", "Color9"}, {"Cape", "Color13"}, {"Pants", "Color10"}});
    ASSERT_EQ(rt::Prefs::GetFloat("WALLET_MONEY"), 100.f) << "both bought";
    const rt::FrameImage shop = Draw("shop_dressed");
    const Area window{276, 0, 378, 280};
    EXPECT_GE(Count(shop, window, CrownGold), 150) << "the shop's avatar wears the crown";
    EXPECT_GE(Count(shop, window, CapePink), 120) << "and the pink cape";

    // A new process: the store read back from its file.
    ASSERT_TRUE(engine.LoadSceneNow("Splash"));
    engine.Step();
    disk.Restart();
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
    EXPECT_GE(Count(img, around, RobePurple), 8) << "the dark outfit in the chosen purple";
    EXPECT_EQ(Count(img, around, Shirt), 0) << "not the default blue shirt";
    EXPECT_GE(Count(img, around, RobeTeal), 6) << "the trousers in the chosen teal";
    EXPECT_GE(Count(img, around, CapePink), 2) << "the pink cape";
    EXPECT_GE(Count(img, around, CrownGold), 5) << "the crown";
    EXPECT_GT(centreY(CrownGold), centreY(RobePurple) + 6.f) << "on the head, above the shirt";
    EXPECT_LT(Count(img, Whole(), RobePurple), 400) << "and only on the avatar";
}

}  // namespace

namespace {

bool Icy(Rgb c) { return c.b > c.r + 30 && c.g > c.r + 10 && c.b >= 170; }
bool WhiteHot(Rgb c) { return c.r >= 200 && c.g >= 200 && c.b >= 225; }

// Pixels of the class in a square of `half` pixels round a world point.
int Around(const rt::FrameImage& img, glm::vec3 world, int half, bool (*is)(Rgb)) {
    const glm::vec3 s = rt::Camera::main()->WorldToScreenPoint(world);
    const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
    int n = 0;
    for (int j = std::max(y - half, 0); j < std::min(y + half, img.height); ++j)
        for (int i = std::max(x - half, 0); i < std::min(x + half, img.width); ++i) {
            const std::uint8_t* p = img.At(i, j);
            n += is({p[0], p[1], p[2]}) ? 1 : 0;
        }
    return n;
}

// The tower's window just above the avatar's start in the first level: a pane of glass in a stone
// frame, not a dark rectangle over the picture (the avatar is hidden for the picture, as it jumps
// in front of the window).
TEST_F(ScreenshotTest, TheTowerWindowAboveTheStartIsGlassInAFrameNotADarkRectangle) {
    ASSERT_TRUE(engine.LoadSceneNow("Level_1"));
    engine.StepSeconds(1.5f);
    Mediator* m = Mediator::Instance();
    ASSERT_TRUE(m && m->Player);
    rt::GameObject* window = rt::GameObject::Find("PlayRig/Tower/Segment1/Window");
    ASSERT_NE(window, nullptr);
    m->Player->gameObject().SetActive(false);
    const rt::FrameImage img = Draw("level1_window");
    const glm::vec3 at = window->transform().position();
    const glm::vec3 centre = rt::Camera::main()->WorldToScreenPoint(at);
    ASSERT_GT(centre.z, 0.f);
    const int unit = static_cast<int>(rt::Camera::main()->WorldToScreenPoint(at + glm::vec3(0.f, 1.f, 0.f)).y - centre.y);
    ASSERT_GT(unit, 8) << "the window is in view, near the middle";
    const int x = static_cast<int>(centre.x), y = static_cast<int>(centre.y);
    const Area window2x2{x - unit, y - unit, x + unit, y + unit};
    const int area = 4 * unit * unit;
    EXPECT_LT(Count(img, window2x2, [](Rgb c) { return std::max({c.r, c.g, c.b}) < 45; }), area / 20) << "no dark rectangle";
    EXPECT_GT(Count(img, window2x2, [](Rgb c) { return c.b >= 110 && c.b > c.r + 25; }), area / 4) << "the glass";
}

// A dash in the endless climb: the avatar shoots up in a trail of icy sparks.
TEST_F(ScreenshotTest, ADashLeavesAnIcyTrailBehindTheAvatar) {
    rt::Prefs::SetInt("DASH_ENABLED", 1);
    rt::Prefs::SetFloat("WALLET_MONEY", 100.f);
    Play("Endless");
    engine.StepSeconds(3.f);
    Mediator* m = Mediator::Instance();
    ASSERT_TRUE(m && m->Player);
    const rt::FrameImage before = Draw("dash_before");
    const int calm = Around(before, m->Player->transform().position(), 40, Icy);
    rt::Input::SetKey(rt::Key::Space, true);
    for (int i = 0; i < 14; ++i) engine.Step();
    ASSERT_TRUE(m->Player->isDashing) << "the dash is under way";
    const rt::FrameImage img = Draw("dash_trail");
    rt::Input::SetKey(rt::Key::Space, false);
    const glm::vec3 avatar = m->Player->transform().position();
    const int trail = Around(img, avatar - glm::vec3(0.f, 1.2f, 0.f), 40, Icy);
    EXPECT_GE(trail, calm + 150) << "icy sparks at and below the avatar (" << calm << " before)";
    EXPECT_LT(Around(img, avatar + glm::vec3(0.f, 6.f, 0.f), 30, Icy), trail / 2) << "and not far above it";
}

// A strike in the endless climb: a white-hot bolt spans from the avatar's hand to the crystal.
TEST_F(ScreenshotTest, ALightningBoltSpansFromTheAvatarToTheCrystal) {
    rt::Prefs::SetInt("CURR_ATTACK_LEVEL", 1);
    rt::Prefs::SetInt("FIRST_TIME_ATTACKING", 1);  // its first-use panel is behind this save
    rt::Prefs::SetFloat("WALLET_MONEY", 100.f);
    Play("Endless");
    engine.Step();
    const AttackAbility* attack = ControllerManager::Instance()->GetComponent<AttackAbility>();
    ASSERT_TRUE(attack && attack->lightningBolts.size() == 1);
    const AttackableTarget* crystal = nullptr;
    for (int i = 0; i < 60 * 60 && !crystal; ++i) {
        engine.Step();
        for (const auto& t : AttackAbility::allTargets)
            if (t && t->GetDistance() <= 10.f) crystal = t.get();
    }
    ASSERT_NE(crystal, nullptr) << "a crystal came close";
    rt::Input::SetKey(rt::Key::A, true);
    const glm::vec3 to = crystal->transform().position();
    const rt::FrameImage img = Draw("lightning_bolt");
    rt::Input::SetKey(rt::Key::A, false);
    ASSERT_TRUE(attack->turnOnAttack);
    const glm::vec3 from = attack->lightningBolts[0]->transform().position();
    int lit = 0;
    for (int k = 2; k <= 8; ++k) lit += Around(img, from + (to - from) * (static_cast<float>(k) / 10.f), 8, WhiteHot) > 0;
    EXPECT_GE(lit, 6) << "along the bolt, from the avatar to the crystal";
}

// Six seconds into the first level's gold rain: the avatar on the roof, and coins falling through
// the picture around it, each drawn where it is.
TEST_F(ScreenshotTest, SixSecondsIntoTheGoldRainCoinsFallAroundTheAvatar) {
    ASSERT_NO_FATAL_FAILURE(PlayToTheRoofOfTheFirstLevel());
    engine.StepSeconds(6.f);
    Mediator* m = Mediator::Instance();
    ASSERT_TRUE(m && m->Player && m->Tower && m->Player->gameObject().activeInHierarchy());

    const rt::FrameImage img = Draw("gold_rain");
    rt::Camera* camera = rt::Camera::main();
    const glm::vec3 avatar = camera->WorldToScreenPoint(m->Player->transform().position());
    ASSERT_GT(avatar.z, 0.f);
    const int ax = static_cast<int>(avatar.x), ay = static_cast<int>(avatar.y);
    EXPECT_GE(Count(img, {ax - 40, ay - 40, ax + 40, ay + 60}, Shirt), 20) << "the avatar at " << ax << "," << ay;

    int inView = 0, drawn = 0, nearAvatar = 0;
    for (const rt::Transform* child : m->Tower->transform().children()) {
        const Coin* coin = child->gameObject().GetComponent<Coin>();
        // Caught coins and those blinking away at rest are hidden on purpose.
        if (!coin || !coin->renderComponent || !coin->renderComponent->enabled()) continue;
        const glm::vec3 at = camera->WorldToScreenPoint(child->position());
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        if (at.z <= 0.f || x < 4 || y < 4 || x >= kW - 4 || y >= kH - 4) continue;
        // A coin round the back of the tower is hidden by it.
        const glm::vec3 axis(m->Tower->transform().position().x, child->position().y, m->Tower->transform().position().z);
        const glm::vec3 eye = camera->transform().position();
        if (glm::distance(eye, child->position()) > glm::distance(eye, axis)) continue;
        ++inView;
        // A spinning coin seen edge on shows a few pixels only.
        if (Count(img, {x - 6, y - 6, x + 7, y + 7}, CoinGold) >= 2) ++drawn;

        if (std::abs(x - ax) < kW / 4 && std::abs(y - ay) < kH / 3) ++nearAvatar;
    }
    EXPECT_GE(inView, 5) << "coins fall through the view, in front of the tower";
    EXPECT_GE(nearAvatar, 3) << "some of them around the avatar";
    EXPECT_GE(drawn * 10, inView * 7) << "and they are drawn where they are";
}

// Each dragon in the middle of its fight, its head out and hurt, the autopilot bouncing on it: the
// dragon in the picture about its head, its health bar as long as the hit points left, and the HUD.
TEST_F(ScreenshotTest, EachDragonMidFightShowsTheDragonItsHealthAndTheHud) {
    // No lightning: it would end the fights before the heads come out.
    rt::Prefs::SetInt("DASH_ENABLED", 1);
    // As in a run that has met the dragons: the wizard's words would hold the fight.
    for (int boss = 0; boss < 4; ++boss) *FirstTimeDragon::FlagFor(boss) = false;
    auto* pilot = rt::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
    rt::DontDestroyOnLoad(&pilot->gameObject());
    for (const char* scene : {"Level_4", "Level_8", "Level_12", "Level_16"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(engine.LoadSceneNow(scene));
        Mediator* m = Mediator::Instance();
        ASSERT_TRUE(m && m->Player && m->Tower);
        rt::Ref<Dragon> dragon;
        rt::Ref<DragonHeadTarget> health;
        int full = 0;
        // Hurt, its head out and in front of the avatar.
        const auto midFight = [&] {
            if (!dragon) {
                dragon = engine.FindObjectOfType<Dragon>();
                if (!dragon) return false;
                health = dragon->Head->GetComponentInChildren<DragonHeadTarget>();
                full = health->hitPoints;
            }
            if (dragon->IsDead) return false;
            const glm::vec3 head = dragon->Head->transform().position();
            const glm::vec3 at = m->Player->transform().position();
            const float apart = std::abs(std::remainder(glm::degrees(std::atan2(head.x, head.z) - std::atan2(at.x, at.z)), 360.f));
            return health->hitPoints < full && health->hitPoints > full / 5 && dragon->Head->GetComponent<DragonHead>()->enabled() &&
                   apart < 25.f;
        };
        int frames = 0;
        while (!midFight() && frames < 60 * 60 && !(dragon && dragon->IsDead)) {
            engine.Step();
            ++frames;
        }
        ASSERT_TRUE(midFight()) << "the dragon hurt, its head out in front, within a minute (" << frames << " frames, "
                                << (health ? health->hitPoints : -1) << " hit points)";
        const float share = static_cast<float>(health->hitPoints) / static_cast<float>(full);
        const rt::FrameImage img = Draw(std::string("boss_") + scene);

        // The bar: 260 by 15 pixels at this size, 42 below the top, its fill inset by 2.
        const Area bar{190, kH - 57, 450, kH - 42};
        const int row = kH - 50;
        int lastRed = -1;
        for (int x = bar.x0; x < bar.x1; ++x)
            if (DragonRed(At(img, x, row))) lastRed = x;
        EXPECT_NEAR(static_cast<float>(lastRed), 192.f + 256.f * share, 6.f) << "the bar shows " << share << " of the health";
        const glm::vec3 head = rt::Camera::main()->WorldToScreenPoint(dragon->Head->transform().position());
        ASSERT_GT(head.z, 0.f);
        const int hx = static_cast<int>(head.x), hy = static_cast<int>(head.y);
        EXPECT_GE(Count(img, {hx - 50, hy - 50, hx + 50, hy + 50}, DragonRed), 300) << "the dragon about its head at " << hx << "," << hy;
        EXPECT_GE(Count(img, {0, 0, kW, bar.y0 - 4}, DragonRed), 2000) << "and a big one";
        const int band = kH / 7;
        EXPECT_GE(Count(img, {0, kH - band, kW / 3, kH}, LightText), 15) << "the wallet";
        EXPECT_GE(Count(img, {kW / 3, kH - band / 2, kW * 2 / 3, kH}, LightText), 15) << "the height";
        // Headless again until the next picture: a fresh backend waits for it.
        const std::string unavailable = frame.Rest(engine);
        ASSERT_TRUE(unavailable.empty()) << unavailable;
    }
}

// The shop's four tabs, its purchase dialog and its deposit panel, each saved as a PNG: the chosen tab
// is the bright one, and each tab shows its own wares.
TEST_F(ScreenshotTest, TheShopsTabsShowTheirWares) {
    rt::Prefs::SetFloat("WALLET_MONEY", 14500.f);
    Bank::Instance().HasSomethingStored = false;  // as a new process would find an empty bank
    ASSERT_TRUE(Bank::Instance().Deposit(12000.f));
    rt::Prefs::SetInt("CHARACTER_LIFE", 1);
    ASSERT_TRUE(engine.LoadSceneNow("Shop"));
    engine.StepFrames(40);
    rt::GameObject* shop = rt::GameObject::Find("Shop");
    ASSERT_NE(shop, nullptr);
    ShopTabs* tabs = shop->GetComponent<ShopTabs>();
    ASSERT_NE(tabs, nullptr);

    // Tab k (1 to 4) on the 640 x 360 frame, origin lower left.
    auto tabArea = [](int k) { return Area{(40 + 300 * (k - 1)) / 2 + 10, 290, (40 + 300 * (k - 1)) / 2 + 135, 312}; };
    auto brightness = [](const rt::FrameImage& img, Area a) {
        long sum = 0, n = 0;
        for (int y = a.y0; y < a.y1; ++y)
            for (int x = a.x0; x < a.x1; ++x, ++n) sum += At(img, x, y).b;
        return n ? sum / n : 0;
    };
    auto expectChosen = [&](const rt::FrameImage& img, int chosen) {
        for (int k = 1; k <= 4; ++k) {
            if (k == chosen) continue;
            EXPECT_GT(brightness(img, tabArea(chosen)), brightness(img, tabArea(k)) + 40) << chosen << " over " << k;
        }
    };
    const Area right{kW / 2, 0, kW, kH * 3 / 4}, left{0, 0, kW / 2, kH * 3 / 4};
    // The hats' and outfits' dressing corner: the window onto the avatar and the wardrobe.
    const Area window{276, 0, 378, 280}, wardrobe{390, 65, 628, 275};

    rt::FrameImage img = Draw("shop_bank");
    expectChosen(img, 1);
    EXPECT_GE(Count(img, right, DepositGreen), 3000) << "the deposit button";
    EXPECT_GE(Count(img, left, LightText), 300) << "the bank's read-outs";
    EXPECT_GE(Count(img, left, DepositGreen), 1200) << "the interest bar, three quarters full at 6%";
    EXPECT_LT(Count(img, left, DepositGreen), 2600) << "and not full";
    EXPECT_EQ(Count(img, {window.x0, window.y0, 330, window.y1}, Shirt), 0) << "the bank hides the avatar (left of its buttons)";
    Bank::Instance().HasSomethingStored = false;

    tabs->ShowPanel(2);
    img = Draw("shop_abilities");
    expectChosen(img, 2);
    EXPECT_GE(Count(img, Whole(), HeartRed), 400) << "the lives on offer";
    EXPECT_GE(Count(img, Whole(), BoltYellow), 600) << "the lightning levels";

    tabs->ShowPanel(3);
    img = Draw("shop_hats");
    expectChosen(img, 3);
    EXPECT_GE(Count(img, left, BoltYellow), 80) << "the crown among the hats";
    EXPECT_GE(Count(img, window, Shirt), 1200) << "the avatar in its window";
    EXPECT_GE(Count(img, wardrobe, LightText), 300) << "the wardrobe beside it";

    tabs->ShowPanel(4);
    img = Draw("shop_outfits");
    expectChosen(img, 4);
    EXPECT_GE(Count(img, window, Shirt), 1200) << "the same avatar";
    EXPECT_GE(Count(img, wardrobe, LightText), 300) << "and wardrobe";

    // The dialog offering the crown, over the hats.
    tabs->ShowPanel(3);
    rt::GameObject* crown = rt::GameObject::Find("Shop/Hats/Hat8");
    ASSERT_NE(crown, nullptr);
    // Hidden panels are not found by name.
    auto hidden = [&](const char* name) -> rt::GameObject* {
        for (rt::Transform* c : shop->transform().children())
            if (c->gameObject().name == name) return &c->gameObject();
        return nullptr;
    };
    rt::GameObject* dialog = hidden("Dialog");
    ASSERT_NE(dialog, nullptr);
    dialog->GetComponent<ShopPanel>()->Show();
    crown->GetComponent<SetPurchaseDialog>()->SetItem();
    engine.Step();
    img = Draw("shop_dialog");
    const Area middle{kW / 4, kH / 4, kW * 3 / 4, kH * 3 / 4};
    EXPECT_GE(Count(img, middle, BoltYellow), 600) << "the crown, large";
    EXPECT_GE(Count(img, middle, DepositGreen), 800) << "the buy button";
    dialog->GetComponent<ShopPanel>()->Hide();

    rt::GameObject* deposit = hidden("DepositPanel");
    ASSERT_NE(deposit, nullptr);
    deposit->GetComponent<ShopPanel>()->Show();
    engine.Step();
    img = Draw("shop_deposit");
    EXPECT_GE(Count(img, middle, LightText), 300) << "the amounts";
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
