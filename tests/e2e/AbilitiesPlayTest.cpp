// The abilities in the endless climb as it ships, played headless: the autopilot climbs further in
// two minutes with the dash at level 3 than without it, and a lightning strike in range breaks a
// floating crystal, whose coin drops.
#include "abilities/AttackAbility.h"
#include "abilities/AttackableTarget.h"
#include "abilities/DashAbility.h"
#include "climb/Autopilot.h"
#include "climb/Coin.h"
#include "climb/CoinTracker.h"
#include "climb/ControllerManager.h"
#include "climb/PlayerEntity.h"
#include "climb/PlayerHeightReader.h"
#include "core/ConstStrings.h"
#include "core/Mediator.h"
#include "economy/Bank.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/input/Input.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/platform/Platform.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/random/Random.h"
#include "runtime/scene/Engine.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cstdio>
#include <memory>

namespace {

struct Figures {
    float climbed = 0.f;
    int dashes = 0;
    bool died = false;
};

class AbilitiesPlayTest : public ::testing::Test {
protected:
    AbilitiesPlayTest() { rt::Prefs::Install(store.get()); }
    ~AbilitiesPlayTest() override { rt::Prefs::Install(nullptr); }

    void Load(const char* scene, std::uint64_t seed) {
        rt::Random::Seed(seed);
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
        auto* pilot = rt::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
        rt::DontDestroyOnLoad(&pilot->gameObject());
        ASSERT_TRUE(engine.LoadSceneNow(scene));
    }

    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    rt::Engine engine;
};

Figures Climb(rt::Engine& engine, int frames) {
    Figures f;
    const float start = PlayerHeightReader::PlayerMaxHeight();
    bool dashing = false;
    for (int i = 0; i < frames; ++i) {
        engine.Step();
        const DashAbility* dash = ControllerManager::Instance()->GetComponent<DashAbility>();
        const bool now = dash && dash->IsActivated();
        f.dashes += now && !dashing;
        dashing = now;
    }
    f.climbed = PlayerHeightReader::PlayerMaxHeight() - start;
    const PlayerEntity* p = Mediator::Instance()->Player.get();
    f.died = p && p->m_IsDead;
    return f;
}

// Two simulated minutes each, on the same seeds: a fresh player (no dash) against one with the dash
// at level 3 and gold to pay for it. Without the dash a gap the climb cannot jump now and then
// stalls it for a while; with it no run stalls. The figures are printed so a run shows what the
// dash is worth.
TEST(AbilitiesPlay, TheAutopilotClimbsFurtherWithTheDashAtLevelThree) {
    float without = 0.f, with = 0.f;
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        for (bool dash : {false, true}) {
            std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
            rt::Prefs::Install(store.get());
            Bank::Instance().SetWalletMoney(400.f);
            if (dash) {
                rt::Prefs::SetInt(ConstStrings::DashEnabled, 1);
                rt::Prefs::SetInt(ConstStrings::CurrDashLevel, 3);
            }
            Figures f;
            {
                rt::Engine engine;
                rt::Random::Seed(seed);
                engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
                auto* pilot = rt::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
                rt::DontDestroyOnLoad(&pilot->gameObject());
                EXPECT_TRUE(engine.LoadSceneNow("Endless"));
                f = Climb(engine, 7200);
            }
            rt::Prefs::Install(nullptr);
            std::printf("seed %llu, %s: climbed %.1f with %d dashes%s\n", static_cast<unsigned long long>(seed),
                        dash ? "dash level 3" : "no dash", f.climbed, f.dashes, f.died ? ", died" : "");
            (dash ? with : without) += f.climbed;
            if (!dash) {
                EXPECT_EQ(f.dashes, 0);
            }
            if (dash) {
                EXPECT_GE(f.dashes, 5);
                EXPECT_GE(f.climbed, 500.f) << "seed " << seed;
            }
        }
    }
    EXPECT_GE(with, without * 1.15f) << "with the dash " << with << ", without " << without;
}

// The endless climb with the lightning at level 1: once a crystal floats within range the key A
// strikes it, it breaks in its next frame, and the coin it drops falls from where it was. The
// attack is paid twice, from the run's coins first.
TEST_F(AbilitiesPlayTest, ALightningStrikeInTheEndlessClimbBreaksACrystalAndItsCoinDrops) {
    rt::Prefs::SetInt(ConstStrings::CurrentAttackLevel, 1);
    Bank::Instance().SetWalletMoney(100.f);
    Load("Endless", 7);
    engine.Step();
    const AttackAbility* attack = ControllerManager::Instance()->GetComponent<AttackAbility>();
    ASSERT_NE(attack, nullptr);
    ASSERT_EQ(attack->lightningBolts.size(), 1u);
    AttackableTarget* crystal = nullptr;
    for (int i = 0; i < 60 * 60 && !crystal; ++i) {
        engine.Step();
        for (const auto& t : AttackAbility::allTargets)
            if (t && t->GetDistance() <= attack->attackRange - 1.f) crystal = t.get();
    }
    ASSERT_NE(crystal, nullptr) << "a crystal came within range within a minute";
    const rt::Ref<AttackableTarget> target = crystal;
    // The struck target's own object stays on the tower, which turns on: it marks where the crystal was.
    const rt::Ref<rt::GameObject> mark = &crystal->gameObject();
    ASSERT_NE(crystal->transform().parent(), nullptr);
    const rt::Ref<rt::GameObject> holder = &crystal->transform().parent()->gameObject();
    ASSERT_EQ(holder->name, "Crystal");
    const float gold = CoinTracker::NumCoins + Bank::Instance().GetWalletMoney();
    rt::Input::SetKey(rt::Key::A, true);
    engine.Step();
    rt::Input::SetKey(rt::Key::A, false);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->hitPoints, 0);
    EXPECT_TRUE(attack->turnOnAttack) << "the bolt is drawn";
    EXPECT_EQ(CoinTracker::NumCoins + Bank::Instance().GetWalletMoney(), gold - 2.f * attack->attackPrice);
    engine.Step();
    EXPECT_FALSE(target) << "broken in its next frame";
    ASSERT_TRUE(mark);
    EXPECT_FALSE(holder) << "the crystal went with its target";
    const glm::vec3 where = mark->transform().position();

    const Coin* drop = nullptr;
    for (const Coin* c : engine.FindObjectsOfType<Coin>())
        if (glm::distance(c->transform().position(), where) < 0.5f) drop = c;
    ASSERT_NE(drop, nullptr) << "a coin where the crystal was";
    const rt::Ref<rt::GameObject> coin = &drop->gameObject();
    engine.StepFrames(30);
    ASSERT_TRUE(coin);
    EXPECT_LT(coin->transform().position().y, where.y - 0.5f) << "and it falls";
}

}  // namespace
