// The lightning: bolts per stored level, payment and refusal, the choice of targets (distinct,
// nearest first, within range, left-over bolts on the nearest), the duration between attacks, the
// non-player caster's sounds, a target's destruction, and the bolt's visual.
#include "AbilityRig.h"

#include "abilities/AttackActivator.h"
#include "climb/ControllerManager.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/Renderer.h"

#include <glm/geometric.hpp>

#include <optional>
#include <string>
#include <vector>

namespace abilitytest {
namespace {

using rt::Key;

std::vector<rt::Renderer*> Sparks(const AttackAbility& a) {
    std::vector<rt::Renderer*> out;
    for (const auto& bolt : a.lightningBolts)
        for (const auto& spark : bolt->renderTextures) out.push_back(spark->GetComponent<rt::Renderer>());
    return out;
}

// The stored level is the number of bolts; without one (or at 0) the Lightning button goes, the
// key does nothing and nothing is charged.
TEST_F(AbilityTest, TheStoredAttackLevelIsTheNumberOfBolts) {
    struct Case {
        std::optional<int> stored;
        size_t bolts;
    };
    for (const Case& k : {Case{std::nullopt, 0}, Case{0, 0}, Case{1, 1}, Case{5, 5}, Case{-7, 0}, Case{40, 5}}) {
        SCOPED_TRACE("stored " + (k.stored ? std::to_string(*k.stored) : std::string("none")));
        rt::Prefs::DeleteAll();
        if (k.stored) rt::Prefs::SetInt(ConstStrings::CurrentAttackLevel, *k.stored);
        rt::GameObject* caster = Inactive("Caster");
        caster->AddComponent<AttackAbility>()->lightningBoltTemplate = &BoltTemplate();
        rt::GameObject* button = rt::GameObject::Create("Lightning button");
        SetGold(0.f, 100.f);
        caster->SetActive(true);
        engine.Step();
        const AttackAbility& a = *caster->GetComponent<AttackAbility>();
        EXPECT_EQ(a.numberOfLightningBolts, static_cast<int>(k.bolts));
        EXPECT_EQ(a.targets.size(), k.bolts);
        EXPECT_EQ(button->activeSelf(), k.bolts > 0);
        rt::Destroy(caster);
        rt::Destroy(button);
        engine.Step();
    }

    rt::Prefs::DeleteAll();
    BuildAbilityRig();
    AttackAbility* attack = AddAttack();
    AddTarget(5.f);
    SetGold(0.f, 50.f);
    engine.StepSeconds(1.2f);
    EXPECT_FALSE(lightningButton->activeSelf());
    Tap(Key::A);
    EXPECT_EQ(Wallet(), 50.f);
    EXPECT_FALSE(attack->turnOnAttack);
    EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::FirstTimeAttack), 0) << "no first use without bolts";
}

// Payment comes from the run's coins first, the wallet only for the rest; an attack that strikes
// costs its price twice, one that finds nothing once. Without enough gold the refusal sound plays
// and nothing is charged or cast.
TEST_F(AbilityTest, AnAttackIsPaidFromTheRunsCoinsThenTheWalletOrRefused) {
    struct Case {
        float run, wallet;
        bool target;
        float runAfter, walletAfter;
        int refusals;
    };
    const Case cases[] = {
        {5.f, 10.f, true, 1.f, 10.f, 0},
        {3.f, 10.f, true, 0.f, 9.f, 0},
        {1.f, 10.f, false, 0.f, 9.f, 0},
        {0.f, 3.f, true, 0.f, 1.f, 0},  // the second price is more than is left: the wallet pays nothing of it
        {1.f, 0.5f, true, 1.f, 0.5f, 1},
    };
    rt::Prefs::SetInt(ConstStrings::CurrentAttackLevel, 1);
    BuildAbilityRig();
    HoldAvatar();
    AddAttack();
    engine.StepSeconds(1.2f);
    for (const Case& k : cases) {
        SCOPED_TRACE("run " + std::to_string(k.run) + ", wallet " + std::to_string(k.wallet));
        AttackableTarget* target = k.target ? AddTarget(6.f) : nullptr;
        engine.Step();
        SetGold(k.run, k.wallet);
        const int refusals = Played("Refusal"), casts = Played("LightningCast");
        Tap(Key::A);
        EXPECT_EQ(CoinTracker::NumCoins, k.runAfter);
        EXPECT_EQ(Wallet(), k.walletAfter);
        EXPECT_EQ(Played("Refusal"), refusals + k.refusals);
        EXPECT_EQ(Played("LightningCast"), casts + (k.refusals ? 0 : 1));
        if (target) {
            EXPECT_EQ(target->hitPoints, k.refusals ? 100 : 90);
            rt::Destroy(&target->transform().parent()->gameObject());
        }
        engine.StepSeconds(1.2f);  // past the duration and the refusal sound's spacing
    }
}

// Bolts go to distinct targets, nearest first, while they lie within range (exactly at the range
// counts); every bolt left over strikes the nearest again; a nearest target out of range leaves
// everything unstruck.
TEST_F(AbilityTest, BoltsStrikeDistinctTargetsNearestFirstWithinRange) {
    struct Case {
        int bolts;
        std::vector<float> distances;
        std::vector<int> strikes;  // bolts that hit each target
    };
    const Case cases[] = {
        {3, {5.f, 12.f, 20.f}, {2, 1, 0}},
        {3, {16.f}, {0}},
        {1, {8.f, 3.f}, {0, 1}},
        {2, {15.f, 4.f}, {1, 1}},
        {5, {9.f, 2.f, 7.f}, {1, 3, 1}},
        {2, {30.f, 14.f, 40.f}, {0, 2, 0}},
    };
    BuildAbilityRig();
    HoldAvatar();
    SetGold(0.f, 1000.f);
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.bolts) + " bolts, " + std::to_string(k.distances.size()) + " targets");
        rt::Prefs::SetInt(ConstStrings::CurrentAttackLevel, k.bolts);
        AttackAbility* attack = AddAttack();
        std::vector<AttackableTarget*> targets;
        for (float d : k.distances) targets.push_back(AddTarget(d));
        engine.StepSeconds(1.2f);
        const float before = Wallet();
        Tap(Key::A);
        bool struck = false;
        for (size_t i = 0; i < targets.size(); ++i) {
            EXPECT_EQ(targets[i]->hitPoints, 100 - 10 * k.strikes[i]) << "target at " << k.distances[i];
            struck = struck || k.strikes[i] > 0;
        }
        EXPECT_EQ(before - Wallet(), struck ? 4.f : 2.f) << "a strike costs the price twice";
        EXPECT_EQ(attack->turnOnAttack, struck);
        for (AttackableTarget* t : targets) rt::Destroy(&t->transform().parent()->gameObject());
        rt::Destroy(attack);
        engine.Step();
    }
}

// Within the attack's duration a second press does nothing; after it, the bolts go off, the slots
// empty and a press strikes again. The Lightning button's press attacks like key A.
TEST_F(AbilityTest, ASecondPressWithinTheDurationDoesNothing) {
    rt::Prefs::SetInt(ConstStrings::CurrentAttackLevel, 2);
    BuildAbilityRig();
    HoldAvatar();
    AttackAbility* attack = AddAttack([](AttackAbility& a) { a.attackDuration.delayTime = 0.5f; });
    AttackableTarget* target = AddTarget(4.f);
    SetGold(0.f, 100.f);
    engine.StepSeconds(1.2f);
    Tap(Key::A);
    ASSERT_EQ(target->hitPoints, 80);
    for (rt::Renderer* spark : Sparks(*attack)) EXPECT_TRUE(spark->enabled());
    engine.StepSeconds(0.2f);
    Tap(Key::A);
    EXPECT_EQ(target->hitPoints, 80);
    EXPECT_EQ(Wallet(), 96.f);
    engine.StepSeconds(0.4f);
    EXPECT_FALSE(attack->turnOnAttack);
    EXPECT_FALSE(attack->targets[0]);
    for (rt::Renderer* spark : Sparks(*attack)) EXPECT_FALSE(spark->enabled());
    lightningButton->AddComponent<AttackActivator>()->TriggerAttack();
    EXPECT_EQ(target->hitPoints, 60);
}

// The final fight's caster attacks whenever it is asked, for free, from the cast point of the
// directory's Master; its cast and strike sounds play only once the player owns a lightning level.
TEST_F(AbilityTest, TheNonPlayerCasterIsHeardOnlyWhenThePlayerOwnsTheLightning) {
    for (bool owned : {false, true}) {
        SCOPED_TRACE(owned ? "owned" : "not owned");
        rt::Prefs::DeleteAll();
        if (owned) rt::Prefs::SetInt(ConstStrings::CurrentAttackLevel, 1);
        if (!rig.player) {
            BuildAbilityRig();
            HoldAvatar();
            AddAttack();  // the player's: targets measure their distances once there is one
        }
        rt::GameObject* master = rt::GameObject::Create("Master");
        master->transform().SetPosition(climbtest::kAvatarStart + glm::vec3(0.f, 0.f, -3.f));
        rt::GameObject::Create("CastPoint", &master->transform());
        rig.directory->Master = master;
        rt::GameObject* casterObject = Inactive("Ally");
        auto* caster = casterObject->AddComponent<AttackAbility>();
        caster->isPlayer = false;
        caster->numberOfLightningBolts = 2;
        caster->lightningBoltTemplate = &BoltTemplate();
        caster->attackSound = Sound("LightningStrike");
        caster->attackLaunchSound = Sound("LightningCast");
        casterObject->SetActive(true);
        AttackableTarget* target = AddTarget(5.f);
        SetGold(0.f, 10.f);
        engine.Step();
        const int casts = Played("LightningCast"), strikes = Played("LightningStrike");
        caster->ActivateAttackCheck();
        EXPECT_EQ(target->hitPoints, 80) << "both bolts on the one target";
        EXPECT_EQ(Wallet(), 10.f);
        EXPECT_EQ(Played("LightningCast"), casts + (owned ? 1 : 0));
        EXPECT_EQ(Played("LightningStrike"), strikes + (owned ? 1 : 0));
        EXPECT_EQ(caster->lightningBolts[0]->transform().parent(), master->transform().Find("CastPoint"));
        rt::Destroy(casterObject);
        rt::Destroy(master);
        rt::Destroy(&target->transform().parent()->gameObject());
        engine.Step();
    }
}

// A target struck to 0 hit points (never below) is gone in its next frame: its holder with it, a
// pickup from its list dropped in its place as a falling body on the tower, and its destruction
// effect left there. One placed straight on the tower goes alone: the tower stays.
TEST_F(AbilityTest, AStruckTargetDropsItsPickupAndLeavesItsEffect) {
    rt::Prefs::SetInt(ConstStrings::CurrentAttackLevel, 3);
    BuildAbilityRig();
    HoldAvatar();
    AddAttack();
    auto pickup = rt::GameObject::CreatePrototype("Pickup");
    auto effect = rt::GameObject::CreatePrototype("Effect");
    AttackableTarget* target = AddTarget(6.f, 25);
    target->toSpawn = {pickup.get()};
    target->ParticleDestruction = effect.get();
    rt::GameObject* holder = &target->transform().parent()->gameObject();
    const glm::vec3 where = target->transform().position();
    SetGold(0.f, 100.f);
    engine.StepSeconds(1.2f);
    rt::Ref<AttackableTarget> struck = target;
    Press(Key::A, true);
    engine.Step();
    Press(Key::A, false);
    ASSERT_TRUE(struck);
    EXPECT_EQ(target->hitPoints, 0) << "three bolts of 10 on 25 hit points";
    engine.Step();
    EXPECT_FALSE(struck) << "gone in its next frame";
    EXPECT_TRUE(AttackAbility::allTargets.empty());
    rt::Transform* dropped = rig.tower->transform().Find("Pickup");
    ASSERT_NE(dropped, nullptr);
    EXPECT_NE(dropped->gameObject().GetComponent<rt::Rigidbody>(), nullptr);
    EXPECT_LT(glm::distance(dropped->position(), where), 0.5f);
    EXPECT_NE(rig.tower->transform().Find("Effect"), nullptr);
    EXPECT_EQ(rt::GameObject::Find("Holder"), nullptr) << holder->name << " went with its target";

    rt::GameObject* onTower = Inactive("Bare", &rig.tower->transform());
    onTower->transform().SetPosition(rig.avatar().transform().position() + glm::vec3(3.f, 0.f, 0.f));
    auto* bare = onTower->AddComponent<AttackableTarget>();
    bare->hitPoints = 5;
    onTower->SetActive(true);
    engine.StepSeconds(1.f);
    rt::Ref<AttackableTarget> bareRef = bare;
    Tap(Key::A);
    EXPECT_FALSE(bareRef);
    EXPECT_EQ(rig.tower->transform().Find("Bare"), nullptr);
    EXPECT_TRUE(rig.tower->activeInHierarchy());
    EXPECT_TRUE(rig.controllers) << "the tower is still there";
}

// A strike stretches each bolt from the cast point to its target: the strike sits half way, as
// long as the distance, and the bolt looks at the target. Each spark's material seed is its own
// and changes while it shows, not while it is off.
TEST_F(AbilityTest, ABoltSpansFromTheCastPointToItsTargetAndFlickers) {
    rt::Prefs::SetInt(ConstStrings::CurrentAttackLevel, 2);
    BuildAbilityRig();
    HoldAvatar();
    AttackAbility* attack = AddAttack([](AttackAbility& a) { a.attackDuration.delayTime = 1.f; });
    AttackableTarget* near = AddTarget(4.f);
    AttackableTarget* far = AddTarget(10.f);
    far->transform().parent()->SetPosition(far->transform().position() + glm::vec3(0.f, 6.f, 0.f));
    SetGold(0.f, 100.f);
    engine.StepSeconds(1.2f);
    std::vector<float> seeds;
    for (rt::Renderer* spark : Sparks(*attack)) seeds.push_back(spark->material().GetFloat("_StartSeed", -1.f));
    ASSERT_EQ(seeds.size(), 4u);
    for (size_t i = 0; i < seeds.size(); ++i) {
        EXPECT_GE(seeds[i], 0.f);
        EXPECT_LE(seeds[i], 1000.f);
        for (size_t j = 0; j < i; ++j) EXPECT_NE(seeds[i], seeds[j]);
    }
    engine.StepSeconds(0.5f);
    for (size_t i = 0; i < seeds.size(); ++i) EXPECT_EQ(Sparks(*attack)[i]->material().GetFloat("_StartSeed"), seeds[i]) << "off: steady";

    Tap(Key::A);
    const glm::vec3 from = castPoint->transform().position();
    const AttackableTarget* hit[] = {near, far};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("bolt " + std::to_string(i));
        const LightningAttack& bolt = *attack->lightningBolts[i];
        const glm::vec3 to = hit[i]->transform().position();
        const rt::Transform& strike = bolt.currentLightningStrike->transform();
        EXPECT_LT(glm::distance(strike.position(), (from + to) * 0.5f), 1e-3f);
        EXPECT_NEAR(strike.lossyScale().y, glm::distance(from, to) / 10.f, 1e-3f);
        EXPECT_NEAR(glm::dot(bolt.transform().forward(), glm::normalize(to - from)), 1.f, 1e-4f);
        // The strip's own length axis lies along the bolt's forward.
        EXPECT_NEAR(glm::dot(strike.up(), glm::normalize(to - from)), 1.f, 1e-4f);
    }
    std::vector<float> shown;
    for (rt::Renderer* spark : Sparks(*attack)) shown.push_back(spark->material().GetFloat("_StartSeed"));
    engine.StepSeconds(0.2f);
    int changed = 0;
    for (size_t i = 0; i < shown.size(); ++i) changed += Sparks(*attack)[i]->material().GetFloat("_StartSeed") != shown[i];
    EXPECT_EQ(changed, 4) << "every spark flickers";
}

}  // namespace
}  // namespace abilitytest
