// The final fight's ally: it circles the tower, faces the dragon and casts on its rhythm with both
// casters until it sees the dragon dead; its own caster strikes the nearest of its listed targets
// (within range, strictly), leftover bolts striking the nearest again, immortal targets struck but
// unhurt, and a dead target leaves its pickup, takes its holder and goes with an explosion once the
// cast is over.
#include "bosses/DragonRig.h"

#include "abilities/AttackAbilityMaster.h"
#include "abilities/AttackableTargetMaster.h"
#include "abilities/LightningAttackMaster.h"
#include "abilities/Master.h"
#include "core/ConstStrings.h"

namespace bosstest {
namespace {

class MasterTest : public DragonTest {
protected:
    // The ally 16 units out in front of the tower, 4 up, with `bolts` bolts of its own and one of the
    // ordinary lightning; set up by `set` before it wakes.
    Master* AddMaster(int bolts, const std::function<void(Master&, AttackAbilityMaster&)>& set = {}) {
        masterBolt = rt::GameObject::CreatePrototype("MasterBolt");
        masterBolt->AddComponent<LightningAttackMaster>();
        rt::GameObject* strike = masterBolt->AddPrototypeChild("Lightning_Strike");
        for (const char* name : {"Spark1", "Spark2"}) strike->AddPrototypeChild(name)->AddComponent<rt::MeshRenderer>();
        explosion = rt::GameObject::CreatePrototype("Explosion");
        rt::GameObject* go = Inactive("Master");
        go->transform().SetPosition({0.f, 4.f, -16.f});
        rt::GameObject::Create("CastPoint", &go->transform())->transform().SetLocalPosition({0.f, 1.f, 0.f});
        auto* anim = go->AddComponent<rt::Animation>();
        anim->playAutomatically = false;
        anim->AddClip(climbtest::Clip("flying_idle"));
        caster = go->AddComponent<AttackAbilityMaster>();
        caster->numberOfLightningBolts = bolts;
        caster->lightningBoltTemplate = masterBolt.get();
        caster->explosionParticle = explosion.get();
        caster->attackSound = Sound("MasterStrike");
        caster->attackLaunchSound = Sound("MasterCast");
        caster->damageValue = 10;
        auto* lightning = go->AddComponent<AttackAbility>();
        lightning->isPlayer = false;
        lightning->lightningBoltTemplate = &BoltTemplate();
        auto* ally = go->AddComponent<Master>();
        rig.directory->Master = go;
        if (set) set(*ally, *caster);
        go->SetActive(true);
        return ally;
    }

    // A target of the ally's caster `distance` units from the ally, on a holder of its own.
    AttackableTargetMaster* AddAllyTarget(float distance, int hitPoints = 10, bool immortal = false) {
        rt::GameObject* holder = rt::GameObject::Create("Holder");
        holder->transform().SetPosition(rig.directory->Master->transform().position() + glm::vec3(distance, 0.f, 0.f));
        rt::GameObject* go = Inactive("AllyTarget", &holder->transform());
        auto* t = go->AddComponent<AttackableTargetMaster>();
        t->hitPoints = hitPoints;
        t->IsImmortal = immortal;
        t->toSpawn = {rt::Ref<rt::GameObject>(rock.get())};
        go->SetActive(true);
        return t;
    }

    std::unique_ptr<rt::GameObject> masterBolt;
    std::unique_ptr<rt::GameObject> explosion;
    AttackAbilityMaster* caster = nullptr;
};

// Round the tower at RotateSpeed, facing the dragon (a part of it may stand for it), casting every
// AttackRate with both casters: the ordinary lightning only stings the dragon's head. Once the
// dragon is dead it casts no more from its next frame, and circles on.
TEST_F(MasterTest, TheAllyCirclesFacesTheDragonAndCastsUntilItIsDead) {
    BuildArena();
    AddAttack();  // the player's, by which targets measure their distances
    const DragonParts parts = AddDragon({}, false);
    rt::GameObject* body = parts.object().transform().Find("Body") ? &parts.object().transform().Find("Body")->gameObject() : nullptr;
    ASSERT_NE(body, nullptr);
    Master* ally = AddMaster(1, [&](Master& m, AttackAbilityMaster&) {
        m.Dragon = body;
        m.AttackRate = Timer(Timer::TimerType::Scalable, 1.f);
    });
    // Beside the head, so that the ordinary lightning reaches it.
    ally->transform().SetPosition(parts.target->transform().position() + glm::vec3(0.f, 0.f, -5.f));
    engine.Step();
    parts.dragon->StopAllSequences();  // the dragon holds still
    AttackAbility::allTargets.emplace_back(parts.target);  // it joined before the ally's caster started
    const float bearing = Bearing(ally->transform().position());
    sounds.Clear();
    engine.StepSeconds(3.5f);
    EXPECT_EQ(Played("MasterCast"), 3) << "one cast a second";
    EXPECT_EQ(Played("DragonHurt"), 3);
    EXPECT_EQ(parts.target->hitPoints, 100);
    EXPECT_NEAR(std::remainder(Bearing(ally->transform().position()) - bearing, 360.f), 35.f, 0.5f);
    const glm::vec3 toDragon = glm::normalize(body->transform().position() - ally->transform().position());
    EXPECT_GT(glm::dot(ally->transform().forward(), toDragon), 0.999f) << "facing the dragon";
    EXPECT_TRUE(ally->GetComponent<rt::Animation>()->IsPlaying("flying_idle"));

    parts.dragon->Die();
    engine.Step();
    EXPECT_FALSE(ally->attack);
    sounds.Clear();
    const glm::vec3 before = ally->transform().position();
    engine.StepSeconds(3.f);
    EXPECT_EQ(Played("MasterCast"), 0);
    EXPECT_GT(glm::distance(ally->transform().position(), before), 1.f) << "still circling";
}

// The ally's own caster: nothing listed plays only the launch and arms nothing; the strict range;
// two bolts on one target strike it twice, on two targets once each; an immortal target is struck
// and unhurt; a listed target destroyed meanwhile does not take a bolt.
TEST_F(MasterTest, ItsOwnCasterStrikesTheNearestListedTargets) {
    BuildArena();
    AddMaster(2, [](Master& m, AttackAbilityMaster&) {
        m.attack = false;
        m.RotateSpeed = 0.f;
    });
    engine.StepSeconds(0.3f);
    caster->ActivateAttackCheck();
    EXPECT_EQ(Played("MasterCast"), 1);
    EXPECT_EQ(Played("MasterStrike"), 0);
    EXPECT_FALSE(caster->turnOnAttack);
    caster->ActivateAttackCheck();
    EXPECT_EQ(Played("MasterCast"), 2) << "no cast armed the duration";

    AttackableTargetMaster* atRange = AddAllyTarget(caster->attackRange);
    AttackableTargetMaster* inRange = AddAllyTarget(caster->attackRange - 0.01f, 100);
    engine.Step();
    EXPECT_FALSE(atRange->inRange) << "exactly at the range is out";
    EXPECT_TRUE(inRange->inRange);
    caster->ActivateAttackCheck();
    EXPECT_EQ(Played("MasterStrike"), 1);
    EXPECT_EQ(inRange->hitPoints, 80) << "both bolts on the one target";
    EXPECT_EQ(atRange->hitPoints, 10);
    for (const auto& bolt : caster->lightningBolts)
        for (const auto& spark : bolt->renderTextures) EXPECT_TRUE(spark->GetComponent<rt::Renderer>()->enabled());

    AttackableTargetMaster* nearer = AddAllyTarget(3.f, 100);
    AttackableTargetMaster* ward = AddAllyTarget(1.f, 100, true);
    engine.StepSeconds(0.3f);
    caster->ActivateAttackCheck();
    EXPECT_EQ(ward->hitPoints, 100) << "the immortal one is struck and unhurt";
    EXPECT_EQ(caster->targets[0].get(), ward);
    EXPECT_EQ(nearer->hitPoints, 90);
    EXPECT_EQ(inRange->hitPoints, 80);

    engine.StepSeconds(0.3f);
    rt::Destroy(&ward->gameObject());
    rt::Destroy(&nearer->gameObject());
    engine.Step();
    caster->ActivateAttackCheck();
    EXPECT_EQ(inRange->hitPoints, 60) << "what was destroyed while listed takes no bolt";
}

// Struck to nothing, a target dies in its next step: its pickup drops where it was, onto the tower,
// with a body; its holder goes; the target itself waits on the caster until the bolts are over and
// then goes, with the explosion, which lasts a second.
TEST_F(MasterTest, ADeadTargetLeavesItsPickupAndGoesWithAnExplosionAfterTheCast) {
    BuildArena();
    AddMaster(1, [](Master& m, AttackAbilityMaster& c) {
        m.attack = false;
        m.RotateSpeed = 0.f;
        c.attackDuration = Timer(Timer::TimerType::Scalable, 0.2f);
    });
    AttackableTargetMaster* t = AddAllyTarget(4.f, 10);
    engine.StepSeconds(0.3f);
    const rt::Ref<rt::GameObject> holder = &t->transform().parent()->gameObject();
    const rt::Ref<rt::GameObject> target = &t->gameObject();
    const glm::vec3 where = t->transform().position();
    caster->ActivateAttackCheck();
    EXPECT_EQ(t->hitPoints, 0);
    engine.Step();
    EXPECT_TRUE(t->destroyed);
    EXPECT_FALSE(holder);
    ASSERT_TRUE(target);
    EXPECT_EQ(t->transform().parent(), &caster->transform());
    const rt::GameObject* pickup = engine.Find("Rock");
    ASSERT_NE(pickup, nullptr);
    EXPECT_NEAR(glm::distance(pickup->transform().position(), where), 0.f, 1e-3f);
    EXPECT_NE(pickup->GetComponent<rt::Rigidbody>(), nullptr);
    EXPECT_EQ(pickup->transform().parent(), &rig.tower->transform());
    EXPECT_EQ(Count("Explosion"), 0) << "not while the bolts show";
    StepUntil([&] { return !target; }, 60);
    EXPECT_FALSE(target);
    EXPECT_EQ(Count("Explosion"), 1);
    EXPECT_EQ(engine.Find("Explosion")->transform().parent(), &rig.tower->transform());
    engine.StepSeconds(1.05f);
    EXPECT_EQ(Count("Explosion"), 0);
}

}  // namespace
}  // namespace bosstest
