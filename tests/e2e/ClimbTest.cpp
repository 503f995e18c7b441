// The endless climb played headless: the autopilot climbs; a player who never steers does not; over
// twenty minutes nothing is left behind below the view, and lava rock heats ahead of the climb and
// is avoided.
#include "climb/Autopilot.h"
#include "climb/ControllerBase.h"
#include "climb/ControllerManager.h"
#include "climb/LavaPlatform.h"
#include "climb/PlayerHeightReader.h"
#include "core/Mediator.h"
#include "climb/PlayerEntity.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/input/Input.h"
#include "runtime/log/Log.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/platform/Platform.h"
#include "runtime/prefs/Prefs.h"
#include "levels/LevelEndTrigger.h"
#include "runtime/random/Random.h"
#include "runtime/render/Camera.h"
#include "core/ConstStrings.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/scene/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

struct ClimbRun {
    float climbed = 0.f;
    bool died = false;
    bool won = false;
    bool winScreenShown = false;
    float wallet = 0.f;
};

ClimbRun Play(bool autopilot, int frames, std::uint64_t seed, bool verbose = false, const char* scene = "Endless",
              const char* platform = "desktop") {
    rt::Engine engine;
    rt::Platform::Override(rt::Platform::Parse(platform));
    rt::Random::Seed(seed);
    engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
    Autopilot* pilot = nullptr;
    if (autopilot) pilot = rt::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
    if (pilot) rt::DontDestroyOnLoad(&pilot->gameObject());
    EXPECT_TRUE(engine.LoadSceneNow(scene));
    const float start = PlayerHeightReader::PlayerMaxHeight();
    for (int i = 0; i < frames; ++i) {
        engine.Step();
        if (verbose && (i % 30 == 0 || (i > 40 && i < 160 && i % 4 == 0))) {
            PlayerEntity* p = Mediator::Instance() ? Mediator::Instance()->Player.get() : nullptr;
            if (p) {
                auto* rb = p->GetComponent<rt::Rigidbody>();
                auto* tower = Mediator::Instance()->Tower.get();
                std::printf("f%d y=%.2f vy=%.2f best=%.2f plats=%zu towerY=%.1f mouse=%.0f\n", i,
                            p->transform().position().y, rb ? rb->velocity().y : 0.f,
                            PlayerHeightReader::PlayerMaxHeight(),
                            rt::GameObject::FindGameObjectsWithTag("Platform").size(),
                            tower ? tower->transform().eulerAngles().y : 0.f, rt::Input::mousePosition().x);
                if (pilot && pilot->target()) {
                    glm::vec3 tp = pilot->target()->transform().position();
                    std::printf("   target y=%.2f bearing=%.1f speed=%.2f\n", tp.y,
                                glm::degrees(std::atan2(tp.x, tp.z)),
                                ControllerManager::Instance()->GetTowerController()->CurrRotationSpeed);
                }
            }
        }
    }
    ClimbRun r;
    r.climbed = PlayerHeightReader::PlayerMaxHeight() - start;
    PlayerEntity* p = Mediator::Instance() ? Mediator::Instance()->Player.get() : nullptr;
    r.died = p && p->m_IsDead;
    r.won = LevelEndTrigger::LevelComplete;
    Mediator* m = Mediator::Instance();
    r.winScreenShown = m && m->WinScreen && m->WinScreen->activeInHierarchy();
    r.wallet = rt::Prefs::GetFloat("WALLET_MONEY");
    return r;
}

// Two simulated minutes. The figures are printed so a run shows how well the climb plays.
TEST(ClimbTest, AutopilotClimbsTheEndlessTowerWithMouseAndWithTilt) {
    const char* seedText = getenv("QUENDRAL_SEED");
    const std::uint64_t seed = seedText ? std::strtoull(seedText, nullptr, 10) : 7;
    for (const char* platform : {"desktop", "android"}) {
        const ClimbRun r = Play(true, 7200, seed, getenv("QUENDRAL_VERBOSE") != nullptr, "Endless", platform);
        std::printf("%s: climbed %.1f%s\n", platform, r.climbed, r.died ? ", died" : "");
        EXPECT_GE(r.climbed, 150.f) << platform;
    }
}

TEST(ClimbTest, WithoutSteeringTheClimbStalls) {
    const ClimbRun r = Play(false, 7200, 7);
    EXPECT_LT(r.climbed, 150.f);
}

float BearingOf(glm::vec3 p) { return glm::degrees(std::atan2(p.x, p.z)); }
float Wrap180(float d) { return std::remainder(d, 360.f); }

// A hot lava platform that the avatar overlaps (its slab's trigger against the capsule).
bool OnAHotPlatform(glm::vec3 at, std::vector<rt::GameObject*>& platforms) {
    rt::Engine::Get().FindAllWithTag("Platform", platforms);
    for (const rt::GameObject* p : platforms) {
        const auto* lava = p->GetComponent<LavaPlatform>();
        const glm::vec3 pp = p->transform().position();
        if (lava && lava->IsKiller && std::abs(Wrap180(BearingOf(pp) - BearingOf(at))) < 16.f && at.y > pp.y - 1.3f &&
            at.y < pp.y + 1.5f)
            return true;
    }
    return false;
}

// Twenty simulated minutes of the endless climb played by the autopilot, with lives to spare so a
// fall does not end it, and a potion every two minutes (and whenever the climb has stalled for
// 20 s): a flight rises 50 units with every platform's trigger off. Checked each second: no
// platform more than a screen below the view (platforms left behind while their triggers are off
// go at the avatar's next fall; before, more were kept with every minute); lava rock heated ahead
// of the climb, some of it in the avatar's way; and hardly a hit taken from a hot platform.
TEST(ClimbTest, TwentyMinutesOfEndlessLeaveNothingBelowTheViewAndHotLavaIsAvoided) {
    auto store = rt::PrefStore::InMemory();
    rt::Prefs::Install(store.get());
    rt::Prefs::SetInt(ConstStrings::Life, 999);
    rt::Prefs::SetFloat(ConstStrings::WalletMoney, 5000000.f);
    rt::Engine engine;
    rt::Random::Seed(getenv("QUENDRAL_SEED") ? std::strtoull(getenv("QUENDRAL_SEED"), nullptr, 10) : 1);
    engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
    auto* pilot = rt::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
    rt::DontDestroyOnLoad(&pilot->gameObject());
    ASSERT_TRUE(engine.LoadSceneNow("Endless"));
    Mediator* m = Mediator::Instance();
    rt::Camera* camera = rt::Camera::main();
    ASSERT_TRUE(m && m->Player && camera);
    PlayerEntity& player = *m->Player;
    auto* body = player.GetComponent<rt::Rigidbody>();
    const float start = PlayerHeightReader::PlayerMaxHeight();

    std::vector<rt::GameObject*> platforms;
    int mostBelow = 0, hotSeconds = 0, hotInTheWay = 0, lavaHits = 0, potions = 0, lastPotion = 0, lastGain = 0;
    float best = start;
    bool wasDoomed = false, fellSinceFlight = true;
    std::printf("platforms a screen below the view, each 20 s:");
    for (int frame = 1; frame <= 60 * 60 * 20; ++frame) {
        const bool stalled = frame - lastGain > 60 * 20;
        const bool pressing = !player.IsGoingUp && !player.isDead() && (frame - lastPotion > 60 * 120 || stalled);
        if (pressing) {
            rt::Input::SetKey(rt::Key::S, true);
            lastPotion = lastGain = frame;
        }
        engine.Step();
        if (pressing) rt::Input::SetKey(rt::Key::S, false);
        if (player.IsGoingUp) {
            if (fellSinceFlight) ++potions;
            fellSinceFlight = false;
        } else if (body->velocity().y < 0.f) {
            fellSinceFlight = true;
        }
        if (PlayerHeightReader::PlayerMaxHeight() > best + 1.f) {
            best = PlayerHeightReader::PlayerMaxHeight();
            lastGain = frame;
        }
        const glm::vec3 at = player.transform().position();
        if (player.IsDoomed && !wasDoomed && OnAHotPlatform(at, platforms)) ++lavaHits;
        wasDoomed = player.IsDoomed;
        // Once a second, and not between a flight and the fall after it.
        if (frame % 60 != 0 || !fellSinceFlight) continue;
        engine.FindAllWithTag("Platform", platforms);
        int below = 0;
        bool anyHot = false;
        for (const rt::GameObject* p : platforms) {
            const glm::vec3 pp = p->transform().position();
            // Behind the camera is far below its tilted view.
            const glm::vec3 seen = camera->WorldToViewportPoint(pp);
            if (seen.z <= 0.f || seen.y < -1.f) ++below;
            const auto* lava = p->GetComponent<LavaPlatform>();
            if (!lava || !lava->IsKiller) continue;
            anyHot = true;
            if (pp.y > at.y && pp.y < at.y + 6.f && std::abs(Wrap180(BearingOf(pp) - BearingOf(at))) < 45.f) ++hotInTheWay;
        }
        mostBelow = std::max(mostBelow, below);
        hotSeconds += anyHot ? 1 : 0;
        if (frame % 1200 == 0) std::printf(" %d", below);
    }
    const float climbed = PlayerHeightReader::PlayerMaxHeight() - start;
    std::printf("\nclimbed %.0f with %d potions; seconds with hot lava rock %d, with one in the way %d; %d hits from one\n",
                climbed, potions, hotSeconds, hotInTheWay, lavaHits);
    EXPECT_GT(climbed, 2000.f) << "a climb all the way";
    EXPECT_GE(potions, 9);
    EXPECT_EQ(mostBelow, 0) << "no platform survives a screen below the view";
    EXPECT_GE(hotSeconds, 300) << "lava rock heats during the climb";
    EXPECT_GE(hotInTheWay, 20) << "and some of it where the avatar climbs";
    // Without looking it takes some 200 such hits in this climb; what is left are traps, a hot
    // platform over the only landings in reach.
    EXPECT_LE(lavaHits, 5) << "the autopilot keeps off hot platforms";
    rt::Prefs::Install(nullptr);
}

}  // namespace
