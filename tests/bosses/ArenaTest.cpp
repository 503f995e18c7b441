// The components around the dragon: the head as a platform and the head target as its health
// (bounces, the player's bolts, the ally's bolts that only sting), the health bar, the end-game
// that waits out the gold shower, the fly-by trigger and its dash grant, the final boss's entrance
// and the tower set alight.
#include "DragonRig.h"

#include "bosses/DragonEndGame.h"
#include "bosses/DragonGroundStates.h"
#include "bosses/FinalBossForeplay.h"
#include "bosses/HealthBar.h"
#include "bosses/SpawnerStopTrigger.h"
#include "core/ConstStrings.h"
#include "runtime/tween/Shake.h"

namespace bosstest {
namespace {

class ArenaTest : public DragonTest {
protected:
    // The avatar, held just above the head and coming down, lands on it: a bounce.
    void Bounce(const DragonParts& parts) {
        rig.body->isKinematic = false;
        rig.body->SetVelocity({0.f, -1.f, 0.f});
        parts.platform->OnTriggerEnter(*rig.capsule);
        rig.body->isKinematic = true;
    }
};

// A head target of 100 with bolts of 10 and bounces of 25 dies after four bounces, ten single
// bolts, or three bounces and three bolts; every hit plays the hurt sound and effect. The dragon
// dies in the target's next step. The ally's lightning stings the same way and takes nothing.
TEST_F(ArenaTest, TheHeadTargetIsTheDragonsLifeAgainstBouncesAndBoltsButNotTheAllys) {
    BuildArena();
    rt::Prefs::SetInt(ConstStrings::CurrentAttackLevel, 1);
    AttackAbility* attack = AddAttack([](AttackAbility& a) { a.attackDuration = Timer(Timer::TimerType::Scalable, 0.f); });
    SetGold(0.f, 1000.f);
    struct Case {
        int bounces, bolts;
    };
    for (const Case& c : {Case{4, 0}, Case{0, 10}, Case{3, 3}}) {
        SCOPED_TRACE(std::to_string(c.bounces) + " bounces, " + std::to_string(c.bolts) + " bolts");
        const DragonParts parts = AddDragon({}, false);
        const rt::Ref<Dragon> dragon = parts.dragon;
        // The head within the attack's range of the avatar.
        parts.object().transform().SetPosition(rig.avatar().transform().position() + glm::vec3(0.f, 0.f, -18.f));
        engine.Step();
        sounds.Clear();
        for (int i = 0; i < c.bounces; ++i) Bounce(parts);
        for (int i = 0; i < c.bolts; ++i) {
            attack->PlayerAttack();
            engine.Step();
        }
        EXPECT_EQ(Played("DragonHurt"), c.bounces + c.bolts);
        EXPECT_EQ(parts.target->hitPoints, 0);
        engine.Step();
        EXPECT_TRUE(LevelEndTrigger::LevelComplete);
        EXPECT_FALSE(dragon) << "dead, and without clips to play gone at once";
        rt::Destroy(&parts.target->gameObject());
        engine.Step();
    }

    // The ally: a non-player caster at the directory's "Master" object, beside the head.
    const DragonParts parts = AddDragon({}, false);
    rt::GameObject* master = Inactive("Master");
    master->transform().SetPosition(parts.target->transform().position() + glm::vec3(2.f, 0.f, 0.f));
    rt::GameObject::Create("CastPoint", &master->transform());
    auto* ally = master->AddComponent<AttackAbility>();
    ally->isPlayer = false;
    ally->lightningBoltTemplate = &BoltTemplate();
    rig.directory->Master = master;
    master->SetActive(true);
    engine.Step();
    // The ally's caster starts its own list: the head target registers again after it.
    AttackAbility::allTargets.emplace_back(parts.target);
    engine.Step();
    sounds.Clear();
    for (int i = 0; i < 5; ++i) {
        ally->NonPlayerAttack();
        engine.Step();
    }
    EXPECT_EQ(Played("DragonHurt"), 5);
    EXPECT_TRUE(parts.hurt->isPlaying()) << "the hurt effect shows";
    EXPECT_EQ(parts.target->hitPoints, 100) << "the ally takes no hit points";
    EXPECT_FALSE(parts.dragon->IsDead);
}

// The head bounces the avatar like any platform, and only while its platform is on (the dragon's
// states switch it; its collider then follows the avatar's fall).
TEST_F(ArenaTest, TheHeadIsAPlatformWhileItIsOut) {
    BuildArena();
    const DragonParts parts = AddDragon({}, false);
    engine.Step();
    Bounce(parts);
    EXPECT_GT(rig.body->velocity().y, 0.f) << "the jump";
    EXPECT_EQ(parts.target->hitPoints, 75);
    parts.dragon->SetHeadPlatform(true);
    rig.body->isKinematic = false;
    rig.body->SetVelocity({0.f, -2.f, 0.f});
    engine.StepFrames(10);
    EXPECT_TRUE(parts.headCollider->enabled()) << "live while the avatar comes down";
    parts.dragon->SetHeadPlatform(false);
    EXPECT_FALSE(parts.platform->enabled());
    EXPECT_FALSE(parts.headCollider->enabled());
}

// The bar's width is the share of hit points left, times its width at the start; at none it goes.
// Without a target it says so and stays as it is.
TEST_F(ArenaTest, TheHealthBarShowsTheShareOfHitPointsLeft) {
    BuildArena();
    const DragonParts parts = AddDragon({}, false);
    rt::GameObject* bar = Inactive("Bar");
    bar->transform().SetLocalScale({2.f, 0.5f, 1.f});
    bar->AddComponent<HealthBar>()->ToRepresent = parts.target;
    bar->SetActive(true);
    engine.Step();
    parts.target->hitPoints = 50;
    engine.Step();
    EXPECT_FLOAT_EQ(bar->transform().localScale().x, 1.f);
    EXPECT_FLOAT_EQ(bar->transform().localScale().y, 0.5f);
    parts.target->hitPoints = 0;
    const rt::Ref<rt::GameObject> shown = bar;
    engine.Step();
    EXPECT_FALSE(shown);

    rt::LogCapture log;
    rt::GameObject* lone = Inactive("Lone");
    lone->transform().SetLocalScale({3.f, 1.f, 1.f});
    lone->AddComponent<HealthBar>();
    lone->SetActive(true);
    engine.StepFrames(2);
    EXPECT_TRUE(log.Contains("HealthBar on 'Lone': no target"));
    EXPECT_FLOAT_EQ(lone->transform().localScale().x, 3.f);
}

// On the gold spawner the death shows: while the gold effect plays it waits; then it stops the
// rain and, `timer` later, shows the win screen, stops the tower and puts the avatar away, once.
TEST_F(ArenaTest, TheEndGameWaitsOutTheGoldShowerThenShowsTheWinScreen) {
    BuildArena();
    gold->SetActive(false);
    auto* rain = gold->AddComponent<FallingObjectManager>();
    rain->ToSpawn = {rt::Ref<rt::GameObject>(rock.get())};
    rain->MyRadius = circle;
    auto* effect = gold->AddComponent<rt::ParticleSystem>();
    effect->looping = false;
    effect->duration = 2.f;
    effect->startLifetime = {0.5f, 0.5f};
    auto* end = gold->AddComponent<DragonEndGame>();
    end->system = effect;
    end->player = &rig.avatar();
    end->timer = Timer(Timer::TimerType::Scalable, 1.f);
    gold->SetActive(true);
    const int waited = StepUntil([&] { return !rain->enabled(); }, 600);
    EXPECT_NEAR(static_cast<float>(waited) / 60.f, 2.5f, 0.1f) << "the effect's two seconds and its last sparks' life";
    EXPECT_TRUE(end->HasStarted);
    EXPECT_FALSE(rig.winScreen->activeSelf());
    const int pause = StepUntil([&] { return rig.winScreen->activeSelf(); }, 600);
    EXPECT_NEAR(static_cast<float>(pause) / 60.f, 1.f, 0.05f);
    EXPECT_FALSE(rig.controller().enabled());
    EXPECT_FALSE(rig.avatar().activeSelf());
    EXPECT_FALSE(end->enabled()) << "it acts once";
}

// The fly-by: the avatar's entry switches the spawner off, spends the trigger, shortens the view
// to 40 units, shows the dragon passing with its roar, the wing beats and a shake for 2 s; where
// the dash is not yet enabled and both panels are set, it grants the dash, shows the panel of the
// platform and stops play. Otherwise there is no panel and no pause; a second entry does nothing.
TEST_F(ArenaTest, TheFlyByTriggerStopsItsSpawnerShowsTheDragonAndGrantsTheDashOnce) {
    struct Case {
        const char* what;
        bool dashEnabled;
        bool panels;
        std::optional<rt::RuntimePlatform> platform;
        const char* panelShown;  // null: no grant, no pause
    };
    for (const Case& c : {Case{"desktop, no dash yet", false, true, std::nullopt, "Standalone"},
                          Case{"phone, no dash yet", false, true, rt::RuntimePlatform::Android, "Mobile"},
                          Case{"dash already enabled", true, true, std::nullopt, nullptr},
                          Case{"no panels", false, false, std::nullopt, nullptr}}) {
        SCOPED_TRACE(c.what);
        rt::Platform::Override(c.platform);
        rt::Prefs::DeleteAll();
        if (c.dashEnabled) rt::Prefs::SetInt(ConstStrings::DashEnabled, 1);
        if (!rig.directory) {
            BuildArena();
            AddDashLevels();
        }
        rig.camera->farClipPlane = 200.f;
        rig.controller().stopRotation = false;
        rt::GameObject* spawner = rt::GameObject::Create("Spawner");
        rt::GameObject* flyer = rt::GameObject::Create("FlyingDragon");
        flyer->SetActive(false);
        rt::GameObject* mobile = rt::GameObject::Create("DashPopUpMobile");
        rt::GameObject* standalone = rt::GameObject::Create("DashPopUpStandalone");
        mobile->SetActive(false);
        standalone->SetActive(false);
        rt::GameObject* triggerObject = Inactive("FlyBy");
        auto* box = triggerObject->AddComponent<rt::BoxCollider>();
        box->isTrigger = true;
        auto* trigger = triggerObject->AddComponent<SpawnerStopTrigger>();
        trigger->theSpanwer = spawner;
        trigger->theDragon = flyer;
        trigger->dragonSound = Sound("DragonRoar");
        trigger->theCamera = &rig.camera->gameObject();
        if (c.panels) {
            trigger->DashPopUpMobile = mobile;
            trigger->DashPopUpStandalone = standalone;
        }
        triggerObject->SetActive(true);
        engine.Step();
        sounds.Clear();

        rt::GameObject* rockObject = rt::Instantiate(*rock);
        trigger->OnTriggerEnter(*rockObject->AddComponent<rt::SphereCollider>());
        EXPECT_TRUE(spawner->activeSelf()) << "only the avatar sets it off";
        trigger->OnTriggerEnter(*rig.capsule);
        EXPECT_FALSE(spawner->activeSelf());
        EXPECT_FALSE(box->enabled()) << "spent";
        EXPECT_FLOAT_EQ(rig.camera->farClipPlane, 40.f);
        EXPECT_TRUE(flyer->activeSelf());
        EXPECT_EQ(Played("DragonRoar"), 1);
        EXPECT_EQ(Played("Dragon_WingFlap"), 1);
        EXPECT_TRUE(rt::Shake::IsShaking(rig.camera->gameObject()));
        engine.StepSeconds(1.9f);
        EXPECT_TRUE(flyer->activeSelf());
        engine.StepSeconds(0.2f);
        EXPECT_FALSE(flyer->activeSelf()) << "gone after 2 s";
        const bool granted = c.panelShown != nullptr;
        EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::DashEnabled, 0), granted || c.dashEnabled ? 1 : 0);
        EXPECT_EQ(mobile->activeSelf(), granted && std::string(c.panelShown) == "Mobile");
        EXPECT_EQ(standalone->activeSelf(), granted && std::string(c.panelShown) == "Standalone");
        EXPECT_EQ(rt::Time::timeScale(), granted ? 0.f : 1.f);
        EXPECT_EQ(rig.controller().stopRotation, granted);

        rt::Time::SetTimeScale(1.f);
        spawner->SetActive(true);
        trigger->OnTriggerEnter(*rig.capsule);
        engine.Step();
        EXPECT_FALSE(box->enabled());
        rt::Destroy(triggerObject);
        rt::Destroy(rockObject);
        engine.Step();
    }
}

// The final boss's entrance: its sound at once, the landing 5 s later, the dragon 0.3 s after that
// and the shake half a second later, in game time.
TEST_F(ArenaTest, TheFinalBossLandsFiveSecondsInWithAShake) {
    BuildArena();
    rt::GameObject* dragonObject = rt::GameObject::Create("TheDragon");
    dragonObject->SetActive(false);
    rt::GameObject* go = Inactive("Foreplay");
    auto* foreplay = go->AddComponent<FinalBossForeplay>();
    foreplay->TheCamera = &rig.camera->gameObject();
    foreplay->TheDragon = dragonObject;
    foreplay->SoundForeplay = Sound("BossIntro");
    foreplay->Landing = Sound("Landing");
    go->SetActive(true);
    engine.Step();
    EXPECT_EQ(Played("BossIntro"), 1);
    const int toLanding = StepUntil([&] { return Played("Landing") > 0; }, 600);
    EXPECT_NEAR(static_cast<float>(toLanding) / 60.f, 5.f, 0.05f);
    EXPECT_FALSE(dragonObject->activeSelf());
    const int toDragon = StepUntil([&] { return dragonObject->activeSelf(); }, 60);
    EXPECT_NEAR(static_cast<float>(toDragon) / 60.f, 0.3f, 0.05f);
    EXPECT_FALSE(rt::Shake::IsShaking(rig.camera->gameObject()));
    const int toShake = StepUntil([&] { return rt::Shake::IsShaking(rig.camera->gameObject()); }, 60);
    EXPECT_NEAR(static_cast<float>(toShake) / 60.f, 0.5f, 0.05f);
}

// The tower set alight (in no dragon's cycle): its lava platforms are hot for LavaPlatTimer, the
// neck's flame held meanwhile, and cool again at its end.
TEST_F(ArenaTest, SettingTheTowerAlightHeatsTheLavaPlatformsForItsTime) {
    BuildArena();
    LavaPlatform* lava = climbtest::AddPlatform<LavaPlatform>({0.f, 5.f, -12.f}, &rig.tower->transform());
    lava->HotTime = 10.f;
    const DragonParts parts = AddDragon<Dragon>([&](Dragon& d) { d.lavaPlats = {lava}; });
    Dragon& d = *parts.dragon;
    DragonIgniteTower ignite;
    engine.Step();
    d.StopAllSequences();  // its own cycle waits
    d.m_stateMachine()->ChangeCurrentState(&ignite);
    EXPECT_TRUE(lava->IsKiller);
    EXPECT_TRUE(parts.animation->IsPlaying("neck_fly_flamethrow_IN"));
    int unheld = 0;  // frames with neither the neck's flame nor its start
    const int frames = StepUntil([&] {
        unheld += !parts.animation->IsPlaying("neck_fly_flamethrow_IN") && !parts.animation->IsPlaying("neck_fly_flamethrow_DURING");
        return d.m_stateMachine()->CurrentState != &ignite;
    }, 600);
    EXPECT_NEAR(static_cast<float>(frames) / 60.f, 2.f, 0.05f);
    EXPECT_LE(unheld, 1) << "the flame follows its start within a frame";
    EXPECT_FALSE(lava->IsKiller);
    EXPECT_TRUE(parts.animation->IsPlaying("neck_fly_flamethrow_OUT"));
}

}  // namespace
}  // namespace bosstest
