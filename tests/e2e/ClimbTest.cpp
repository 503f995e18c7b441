// The endless climb played headless: the autopilot climbs; a player who never steers does not.
#include "climb/Autopilot.h"
#include "climb/ControllerBase.h"
#include "climb/ControllerManager.h"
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
#include "runtime/scene/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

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

}  // namespace
