// The first level played headless from an empty save: the roof, the gold rain, the win screen 18 s
// later with the run's coins banked and the next level unlocked; a fall off the screen with and
// without stored lives.
#include "climb/Autopilot.h"
#include "climb/PlayerEntity.h"
#include "core/ConstStrings.h"
#include "core/Mediator.h"
#include "levels/LevelEndTrigger.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/random/Random.h"
#include "runtime/scene/Engine.h"

#include <gtest/gtest.h>

namespace {

class LevelOneTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Prefs::DeleteAll();
        rt::Random::Seed(11);
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
    }
    void TearDown() override { rt::Prefs::DeleteAll(); }

    void Load(bool autopilot) {
        if (autopilot) {
            rt::GameObject* pilot = rt::GameObject::Create("Autopilot");
            pilot->AddComponent<Autopilot>();
            rt::DontDestroyOnLoad(pilot);
        }
        ASSERT_TRUE(engine.LoadSceneNow("Level_1"));
    }
    static bool Shown(const rt::Ref<rt::GameObject>& o) { return o && o->activeInHierarchy(); }

    rt::Engine engine;
};

TEST_F(LevelOneTest, RoofGoldRainThenTheWinScreenEighteenSecondsLater) {
    Load(true);
    int frames = 0;
    while (!LevelEndTrigger::LevelComplete && frames < 60 * 90) {
        engine.Step();
        ++frames;
    }
    ASSERT_TRUE(LevelEndTrigger::LevelComplete) << "the autopilot reaches the roof within 90 s";
    Mediator* m = Mediator::Instance();
    ASSERT_NE(m, nullptr);
    engine.Step();
    EXPECT_TRUE(Shown(m->GoldSpawner)) << "gold rains";
    EXPECT_FALSE(Shown(m->WinScreen));
    engine.StepFrames(60 * 17 + 30);
    EXPECT_FALSE(Shown(m->WinScreen)) << "not before 18 s";
    EXPECT_FALSE(m->GoldSpawner) << "the rain has ended and its spawner is gone";
    engine.StepFrames(60);
    ASSERT_TRUE(Shown(m->WinScreen));
    const float wallet = rt::Prefs::GetFloat(ConstStrings::WalletMoney);
    EXPECT_GT(wallet, 0.f) << "the run's coins are in the wallet";
    EXPECT_EQ(rt::Prefs::GetFloat(ConstStrings::InGameCollectedCoins), wallet) << "and in the in-game tally";
    EXPECT_EQ(rt::Prefs::GetInt("Level2"), 1);
}

// Drops the avatar far below the view, as a missed jump does.
void FallOff(PlayerEntity& p) {
    rt::Transform& t = p.transform();
    t.SetPosition(t.position() - glm::vec3(0.f, 30.f, 0.f));
    if (auto* rb = p.GetComponent<rt::Rigidbody>()) rb->SetVelocity({0.f, -20.f, 0.f});
}

TEST_F(LevelOneTest, AFallWithoutLivesEndsOnTheFailScreen) {
    Load(false);
    engine.StepFrames(30);
    Mediator* m = Mediator::Instance();
    ASSERT_TRUE(m && m->Player);
    FallOff(*m->Player);
    engine.StepFrames(90);
    EXPECT_TRUE(m->Player->m_IsDead);
    EXPECT_TRUE(Shown(m->FailScreen));
    EXPECT_FALSE(Shown(m->WinScreen));
    EXPECT_FALSE(m->Player->gameObject().activeSelf());
}

TEST_F(LevelOneTest, AFallWithTwoLivesIsRevivedAndTheStoreHoldsOne) {
    rt::Prefs::SetInt(ConstStrings::Life, 2);
    Load(false);
    engine.StepFrames(30);
    Mediator* m = Mediator::Instance();
    ASSERT_TRUE(m && m->Player);
    FallOff(*m->Player);
    engine.StepFrames(90);
    EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::Life), 1);
    EXPECT_FALSE(m->Player->m_IsDead);
    EXPECT_FALSE(Shown(m->FailScreen));
    engine.StepFrames(60 * 4);
    EXPECT_FALSE(m->Player->m_IsReviving) << "control is back after the glide and 3 s";
    EXPECT_TRUE(m->Player->gameObject().activeSelf());
}

}  // namespace
