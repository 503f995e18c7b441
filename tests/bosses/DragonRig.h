// A boss arena built in code on the ability rig: a dragon on a pivot at the tower's axis, its
// model 12 units out with a neck, a head (the DragonHead platform and its collider) and the head
// target; its mouth fire, flame and beam; every clip the dragon names, short, on its parts; the
// point it flies to, the chest's spot and the templates it clones; the directory's obstacle and
// gold spawners, glitter and win screen; and the music. Sounds are heard by name.
#pragma once

#include "abilities/AbilityRig.h"

#include "bosses/Dragon.h"
#include "bosses/DragonHead.h"
#include "bosses/DragonHeadTarget.h"
#include "climb/DefineSphere.h"
#include "climb/FallingObject.h"
#include "climb/FallingObjectManager.h"
#include "climb/LavaPlatform.h"
#include "core/MusicManager.h"
#include "runtime/anim/Animation.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/SphereCollider.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bosstest {

using abilitytest::Sound;

// Plain pointers into the scene that AddDragon builds, and they own nothing. A test that lets the
// dragon die holds an rt::Ref taken beforehand, because these pointers do not turn null when their
// object goes.
struct DragonParts {
    Dragon* dragon = nullptr;
    rt::GameObject* head = nullptr;
    DragonHead* platform = nullptr;
    rt::BoxCollider* headCollider = nullptr;
    DragonHeadTarget* target = nullptr;
    rt::ParticleSystem* hurt = nullptr;
    rt::ParticleSystem* mouthFire = nullptr;
    rt::ParticleSystem* flame = nullptr;
    rt::BoxCollider* beam = nullptr;
    // Stays null when AddDragon is called with clips set to false.
    rt::Animation* animation = nullptr;
    rt::GameObject& object() const { return dragon->gameObject(); }
};

// Every clip the dragon names: body clips on "Body", neck clips on "Neck", the deaths on both.
inline void AddDragonClips(rt::Animation& anim) {
    using rt::AnimProperty;
    using rt::WrapMode;
    // Each clip is one curve from 0 to 1 whose last key sets its length, so 0.5 gives keys at 0 s
    // and 0.5 s. The path is looked up below the object with the Animation, so it must match the
    // child names AddDragon uses.
    const auto clip = [&](const char* name, const char* path, AnimProperty p, float length, WrapMode wrap) {
        anim.AddClip(rt::AnimationClip::Builder(name).Wrap(wrap).Curve(path, p, {{0.f, 0.f}, {length, 1.f}}).Build());
    };
    for (const char* name : {"ground_idle", "flying_idle", "ground_rotate", "ground_fire_air_DURING"})
        clip(name, "Body", AnimProperty::PositionY, 1.f, WrapMode::Loop);
    clip("ground_fire_air_IN", "Body", AnimProperty::RotationX, 0.5f, WrapMode::Once);
    // These run once for 0.5 s, the DURING clip too, so a flame held longer, such as the 2 s of
    // the lava test, does not come from the clip's own wrap mode.
    for (const char* name : {"neck_headout", "neck_bringin", "neck_rotatedown", "neck_fly_flamethrow_DURING",
                             "neck_fly_flamethrow_OUT", "neck_fly_flamethrow_IN"})
        clip(name, "Neck", AnimProperty::RotationX, 0.5f, WrapMode::Once);
    clip("ground_death", "Body", AnimProperty::RotationZ, 1.f, WrapMode::Once);
    clip("flying_death", "Body", AnimProperty::RotationZ, 1.5f, WrapMode::Once);
}

// A test calls BuildArena once, then AddDragon for each dragon it needs. The templates belong to
// the fixture; the scene objects are only pointed at.
class DragonTest : public abilitytest::AbilityTest {
protected:
    // The rig with its sound managers and the arena's objects around it; the avatar held still.
    void BuildArena() {
        // Must come first: it makes the rig's directory, which is filled in further down.
        BuildAbilityRig();
        HoldAvatar();
        circle = rt::GameObject::Create("Circle")->AddComponent<DefineSphere>();
        rt::GameObject* spawner = Inactive("ObstacleSpawner");
        spawner->transform().SetPosition({0.f, 20.f, 0.f});
        obstacles = spawner->AddComponent<FallingObjectManager>();
        obstacles->ToSpawn = {rt::Ref<rt::GameObject>(rock.get())};
        obstacles->SpawnTime = Timer(Timer::TimerType::Scalable, 0.5f);
        obstacles->MyRadius = circle;
        // The object is active but its spawner component is off, so no rocks come until something
        // enables it.
        obstacles->SetEnabled(false);
        spawner->SetActive(true);
        // Left bare and inactive, so a test can add its own components and have them wake together
        // when it activates the object.
        gold = rt::GameObject::Create("GoldSpawner");
        gold->SetActive(false);
        glitter = rt::GameObject::Create("GoldParticle");
        glitter->SetActive(false);
        auto* g = glitter->AddComponent<rt::ParticleSystem>();
        // Without looping the glitter comes to an end: 1 s of emission plus 0.5 s of life for the
        // last particle, 1.5 s in all.
        g->looping = false;
        g->duration = 1.f;
        g->startLifetime = {0.5f, 0.5f};
        rig.directory->ObstacleSpawner = spawner;
        rig.directory->GoldSpawner = gold;
        rig.directory->GoldParticle = glitter;
        rt::GameObject* musicObject = Inactive("Music");
        musicSource = musicObject->AddComponent<rt::AudioSource>();
        musicSource->clip = Sound("Music_Boss");
        musicSource->loop = true;
        musicObject->AddComponent<MusicManager>();
        musicObject->SetActive(true);
    }

    // A dragon of class D resting on the ground at the tower's axis (its model at +z), set up by
    // `set` before it wakes; with or without its clips.
    template <class D = Dragon>
    DragonParts AddDragon(const std::function<void(D&)>& set = {}, bool clips = true) {
        // D cannot be deduced from a lambda, so a caller that passes one names the class, as in
        // AddDragon<Dragon>(...). With {} the default applies.
        DragonParts parts;
        // The root stays inactive until everything below is wired, so no component wakes with half
        // its fields set.
        rt::GameObject* root = Inactive("Dragon");
        rt::GameObject* body = rt::GameObject::Create("Body", &root->transform());
        // The root sits on the axis and the model 12 units out, so turning the root carries the
        // model round the tower. At rest its Bearing is atan2(0, 12), or 0 degrees.
        body->transform().SetLocalPosition({0.f, 2.f, 12.f});
        rt::GameObject* neck = rt::GameObject::Create("Neck", &root->transform());
        neck->transform().SetLocalPosition({0.f, 3.f, 12.f});
        parts.head = rt::GameObject::Create("Head", &neck->transform());
        // Local to the neck, so the head rests at (0, 4, 12), and the clips that turn the neck
        // swing the head, its target and the mouth along with it.
        parts.head->transform().SetLocalPosition({0.f, 1.f, 0.f});
        parts.headCollider = parts.head->AddComponent<rt::BoxCollider>();
        parts.headCollider->isTrigger = true;
        parts.headCollider->size = glm::vec3(2.f, 1.f, 2.f);
        // Collider and platform both start off. Tests that call OnTriggerEnter directly get their
        // bounce anyway; the others first call SetHeadPlatform.
        parts.headCollider->SetEnabled(false);
        parts.platform = parts.head->AddComponent<DragonHead>();
        // A quarter of the target's 100 hit points: one bounce leaves 75 and four leave none.
        parts.platform->Damage = 25;
        parts.platform->SetEnabled(false);
        rt::GameObject* targetObject = rt::GameObject::Create("HeadTarget", &parts.head->transform());
        parts.hurt = targetObject->AddComponent<rt::ParticleSystem>();
        // Keeps the effect silent until a hit, so isPlaying tells a test that the target was hurt.
        parts.hurt->playOnAwake = false;
        parts.target = targetObject->AddComponent<DragonHeadTarget>();
        parts.target->hitPoints = 100;
        parts.target->HurtFX = Sound("DragonHurt");
        parts.target->hurtParticle = parts.hurt;
        parts.platform->target = parts.target;
        rt::GameObject* mouth = rt::GameObject::Create("Mouth", &parts.head->transform());
        mouth->transform().SetLocalPosition({0.f, 0.f, 1.f});
        parts.mouthFire = rt::GameObject::Create("MouthFire", &mouth->transform())->AddComponent<rt::ParticleSystem>();
        parts.flame = rt::GameObject::Create("Flame", &mouth->transform())->AddComponent<rt::ParticleSystem>();
        parts.flame->enableEmission = false;
        rt::GameObject* beamObject = rt::GameObject::Create("Beam", &mouth->transform());
        parts.beam = beamObject->AddComponent<rt::BoxCollider>();
        parts.beam->isTrigger = true;
        beamObject->AddComponent<FallingObject>();
        rt::GameObject* chestSpot = rt::GameObject::Create("ChestSpot", &root->transform());
        chestSpot->transform().SetLocalPosition({0.f, 0.f, 12.f});
        // Not a child of the dragon, so the point stays put while the dragon moves. Each call
        // makes a new one, and lerpTo follows the latest.
        lerpTo = rt::GameObject::Create("Sky");
        lerpTo->transform().SetPosition({0.f, 10.f, 0.f});
        // Without clips there is no death to play out, so a killed dragon is gone at once.
        if (clips) {
            parts.animation = root->AddComponent<rt::Animation>();
            parts.animation->playAutomatically = false;
            AddDragonClips(*parts.animation);
        }
        D* d = root->AddComponent<D>();
        d->Head = parts.head;
        // The dragon gets a bare pointer to the template, which the fixture keeps owning.
        d->Fireball = fireball.get();
        d->SoundRawr = Sound("DragonRoar");
        d->SoundShootFireball = Sound("Fireball");
        d->TreasureChest = chest.get();
        d->ChestSpot = chestSpot;
        d->DragonDie = Sound("DragonDeath");
        d->VictoryMusic = Sound("Music_Victory");
        d->FireballSpawnPoint = mouth;
        d->LerpTo = lerpTo;
        d->MouthFire = parts.mouthFire;
        d->FireBreathBeam = parts.beam;
        d->FlameThrowerParticle = parts.flame;
        d->flameThrowerSound = Sound("FlameThrower");
        d->fireIntoSkySound = Sound("FireIntoSky");
        d->SkyFireBallIntervalTimer = Timer(Timer::TimerType::Scalable, 4.f);
        d->DelayTimeBetweenParticleAndSpawner = Timer(Timer::TimerType::Scalable, 1.f);
        d->FlameThrowerTime = Timer(Timer::TimerType::Scalable, 3.f);
        // Sets how long the tower stays alight: the lava test counts about 120 frames at 60 a
        // second.
        d->LavaPlatTimer = Timer(Timer::TimerType::Scalable, 2.f);
        parts.target->dragon = d;
        // Runs after the defaults, so it can override each of them, and before activation, so the
        // dragon wakes with the result. The check matters because calling an empty std::function
        // throws.
        if (set) set(*d);
        root->SetActive(true);
        parts.dragon = d;
        return parts;
    }

    // The number of live objects of this name.
    int Count(const std::string& name) const {
        int n = 0;
        // Adds 0 or 1 per object. A destroyed object can still be listed while its removal is
        // pending, and one under an inactive parent is not live, so both are left out.
        for (const auto& o : engine.objects()) n += o->name == name && !o->pendingDestroy && o->activeInHierarchy();
        return n;
    }
    // Degrees of bearing about the tower's axis.
    static float Bearing(glm::vec3 p) { return glm::degrees(std::atan2(p.x, p.z)); }

    // Built with the fixture, before BuildArena takes its address. It has no collider, so a test
    // that needs a contact adds one to its clone.
    std::unique_ptr<rt::GameObject> rock = [] {
        auto p = rt::GameObject::CreatePrototype("Rock");
        p->AddComponent<rt::Rigidbody>()->useGravity = false;
        p->AddComponent<FallingObject>();
        return p;
    }();
    std::unique_ptr<rt::GameObject> fireball = [] {
        auto p = rt::GameObject::CreatePrototype("Fireball");
        p->AddComponent<rt::Rigidbody>()->useGravity = false;
        p->AddComponent<rt::SphereCollider>()->isTrigger = true;
        p->AddComponent<FallingObject>();
        return p;
    }();
    std::unique_ptr<rt::GameObject> chest = rt::GameObject::CreatePrototype("Chest");
    // Null until BuildArena has run, as are the pointers after it, except lerpTo, which AddDragon
    // sets.
    DefineSphere* circle = nullptr;
    FallingObjectManager* obstacles = nullptr;
    rt::GameObject* gold = nullptr;
    rt::GameObject* glitter = nullptr;
    rt::GameObject* lerpTo = nullptr;
    rt::AudioSource* musicSource = nullptr;
};

}  // namespace bosstest
