// The four dragon fights as they ship, played headless from a save that has reached each: the
// autopilot (bouncing on the head, casting where it owns bolts and can pay) beats the dragon, the
// boss music stops at its death, the chest and the gold come, the win screen unlocks what follows;
// with the steering held still the dragon's fire knocks the avatar off the courtyard and the fight
// is lost.
#include "abilities/AttackAbility.h"
#include "abilities/Master.h"
#include "bosses/Dragon.h"
#include "bosses/DragonHeadTarget.h"
#include "climb/Autopilot.h"
#include "climb/ControllerManager.h"
#include "climb/PlayerEntity.h"
#include "core/ConstStrings.h"
#include "core/GameStatistics.h"
#include "core/Mediator.h"
#include "core/MusicManager.h"
#include "economy/Bank.h"
#include "levels/LevelEndTrigger.h"
#include "levels/Loading.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/log/Log.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/random/Random.h"
#include "runtime/scene/Engine.h"
#include "story/FirstTimeDragon.h"
#include "support/UiInput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct Boss {
    const char* scene;
    int level;
    const char* music;
    const char* achievement;
    // The save of a player who got here: gold, lives, the dash and lightning levels.
    float wallet;
    int lives, dashLevel, attackLevel;
};

void PrintTo(const Boss& b, std::ostream* os) { *os << b.scene; }

const Boss kBosses[] = {
    {"Level_4", 4, "Music_Boss", "Dragon Slayer\"", 120.f, 0, 1, 0},
    {"Level_8", 8, "Music_Boss", "Dragon Slayer2", 300.f, 1, 2, 1},
    {"Level_12", 12, "Music_Boss", "Dragon Slayer3", 600.f, 1, 2, 2},
    {"Level_16", 16, "Music_Dragon", "CampaignModeBeated", 900.f, 2, 3, 3},
};

class DragonFightTest : public ::testing::TestWithParam<Boss> {
protected:
    DragonFightTest() {
        rt::Prefs::Install(store.get());
        LevelEndTrigger::LevelComplete = false;
        // As in a run that has met the dragons: the wizard's words would hold the fight.
        for (int boss = 0; boss < 4; ++boss) *FirstTimeDragon::FlagFor(boss) = false;
        const Boss& b = GetParam();
        for (int level = 2; level <= b.level; ++level) rt::Prefs::SetInt("Level" + std::to_string(level), 1);
        rt::Prefs::SetInt(ConstStrings::Life, b.lives);
        rt::Prefs::SetInt(ConstStrings::DashEnabled, 1);
        rt::Prefs::SetInt(ConstStrings::CurrDashLevel, b.dashLevel);
        if (b.attackLevel > 0) {
            rt::Prefs::SetInt(ConstStrings::CurrentAttackLevel, b.attackLevel);
            rt::Prefs::SetInt(ConstStrings::FirstTimeAttack, 1);  // its first-use panel is behind the save
        }
        Bank::Instance().SetWalletMoney(b.wallet);
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
    }
    ~DragonFightTest() override {
        LevelEndTrigger::LevelComplete = false;
        for (int boss = 0; boss < 4; ++boss) *FirstTimeDragon::FlagFor(boss) = true;
        rt::Prefs::Install(nullptr);
    }

    void Load(bool autopilot) {
        rt::Random::Seed(5);
        if (autopilot) {
            auto* pilot = rt::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
            rt::DontDestroyOnLoad(&pilot->gameObject());
        }
        ASSERT_TRUE(engine.LoadSceneNow(GetParam().scene));
    }

    static bool Shown(const rt::Ref<rt::GameObject>& o) { return o && o->activeInHierarchy(); }
    static rt::AudioSource* Music() {
        MusicManager* m = MusicManager::Instance();
        return m ? m->_source.get() : nullptr;
    }

    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    rt::Engine engine;
};

TEST_P(DragonFightTest, TheAutopilotBeatsTheDragon) {
    const Boss& b = GetParam();
    rt::LogCapture log;
    const float beatenBefore = GameStatistics::Get(GameStatistics::kBossesBeaten);
    Load(true);
    Mediator* m = Mediator::Instance();
    ASSERT_TRUE(m && m->Player && m->WinScreen);
    rt::AudioSource* music = Music();
    ASSERT_NE(music, nullptr);
    engine.Step();
    ASSERT_TRUE(music->clip);
    EXPECT_EQ(music->clip->name, b.music);
    EXPECT_TRUE(music->isPlaying()) << "the fight starts with its music";

    // Until the dragon dies: the head target's hit points, and what the lightning struck.
    rt::Ref<Dragon> dragon;
    rt::Ref<DragonHeadTarget> health;
    const AttackAbility* attack = ControllerManager::Instance()->GetComponent<AttackAbility>();
    int strikes = 0, frames = 0;
    bool striking = false;
    while (!(dragon && dragon->IsDead) && frames < 60 * 100) {
        engine.Step();
        ++frames;
        if (!dragon)
            if (Dragon* d = engine.FindObjectOfType<Dragon>()) {
                dragon = d;
                health = d->Head->GetComponentInChildren<DragonHeadTarget>();
            }
        const bool now = attack && attack->turnOnAttack;
        strikes += now && !striking;
        striking = now;
    }
    ASSERT_TRUE(dragon && dragon->IsDead) << "dead within 100 s";
    std::printf("%s: the dragon died %.1f s in, after %d lightning strikes\n", b.scene, static_cast<float>(frames) / 60.f, strikes);
    EXPECT_TRUE(LevelEndTrigger::LevelComplete);
    EXPECT_EQ(GameStatistics::Get(GameStatistics::kBossesBeaten) - beatenBefore, 1.f) << "counted once";
    EXPECT_FALSE(music->isPlaying()) << "the music stops at the death";
    EXPECT_TRUE(log.Contains(b.achievement));
    if (b.attackLevel > 0) {
        EXPECT_GT(strikes, 0) << "the autopilot casts when it owns bolts and can pay";
    }
    EXPECT_EQ(strikes == 0, b.attackLevel == 0);
    if (const rt::GameObject* ally = rt::GameObject::Find("Master")) {
        engine.Step();
        EXPECT_FALSE(ally->GetComponent<Master>()->attack) << "the ally stops casting";
    }

    const int toWin = [&] {
        int n = 0;
        while (!Shown(m->WinScreen) && n < 60 * 30) {
            engine.Step();
            ++n;
        }
        return n;
    }();
    ASSERT_TRUE(Shown(m->WinScreen)) << "the win screen within 30 s of the death";
    engine.Step();  // the win screen's set-up
    EXPECT_FALSE(dragon) << "the dragon is gone";
    EXPECT_NE(rt::GameObject::Find("DragonChest"), nullptr) << "it left its chest";
    std::printf("%s: the win screen %.1f s after the death\n", b.scene, static_cast<float>(toWin) / 60.f);
    if (b.level == 16) {
        EXPECT_EQ(rt::Prefs::GetInt("StoryModeCompleted"), 1);
    } else {
        EXPECT_EQ(rt::Prefs::GetInt("Level" + std::to_string(b.level + 1)), 1);
    }

    // The win screen leads on: through the loading screen to the next world's first climb, and
    // after the last dragon to the endless climb.
    rt::GameObject::Find("Autopilot")->SetActive(false);  // it holds the pointer at the tower
    engine.StepFrames(60);
    uitest::Click(engine, "Arena/PlayRig/HUD/WinScreen/PlayAgain");
    const std::string next = b.level == 16 ? "Endless" : "Loading";
    for (int i = 0; i < 120 && engine.activeSceneName() != next; ++i) engine.Step();
    EXPECT_EQ(engine.activeSceneName(), next);
    if (b.level != 16) {
        EXPECT_EQ(Loading::m_DestinationLevel, "Level_" + std::to_string(b.level + 1));
    } else {
        engine.Step();
        EXPECT_FALSE(LevelEndTrigger::LevelComplete) << "the endless climb starts unwon: a fall there ends the run";
    }
    Loading::m_DestinationLevel.clear();
}

TEST_P(DragonFightTest, WithTheSteeringHeldStillTheFightIsLost) {
    Load(false);
    Mediator* m = Mediator::Instance();
    ASSERT_TRUE(m && m->Player && m->FailScreen);
    int frames = 0;
    while (!Shown(m->FailScreen) && frames < 60 * 90) {
        engine.Step();
        ++frames;
    }
    EXPECT_TRUE(Shown(m->FailScreen)) << "lost within 90 s";
    EXPECT_FALSE(LevelEndTrigger::LevelComplete);
    EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::Life, -1), 0) << "every stored life spent on the way";
    const Dragon* d = engine.FindObjectOfType<Dragon>();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->IsDead);
    std::printf("%s: lost %.1f s in\n", GetParam().scene, static_cast<float>(frames) / 60.f);

    // Another try of the same fight, or back to the map.
    engine.StepFrames(60);
    uitest::Click(engine, "Arena/PlayRig/HUD/LevelFailed/Menu");
    for (int i = 0; i < 120 && engine.activeSceneName() != "StoryMenu"; ++i) engine.Step();
    EXPECT_EQ(engine.activeSceneName(), "StoryMenu");
}

INSTANTIATE_TEST_SUITE_P(Bosses, DragonFightTest, ::testing::ValuesIn(kBosses),
                         [](const ::testing::TestParamInfo<Boss>& info) { return std::string(info.param.scene); });

}  // namespace
