// The climbing rig with the abilities on its tower: the HUD's two ability buttons, the avatar's
// cast point, a bolt template built in code, a refusal-sound manager and a sound manager with no
// effects, which logs each name it is asked to play. Targets stand on their own holders at a
// distance from the avatar.
#pragma once

#include "climb/ClimbRig.h"

#include "abilities/AttackAbility.h"
#include "abilities/AttackableTarget.h"
#include "abilities/DashAbility.h"
#include "abilities/LightningAttack.h"
#include "abilities/LightningBolt.h"
#include "climb/Pause.h"
#include "core/Audio2DManager.h"
#include "core/ConstStrings.h"
#include "core/NewAudioManager.h"
#include "economy/Bank.h"

#include "runtime/audio/AudioClip.h"
#include "runtime/input/Input.h"
#include "runtime/log/Log.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/ui/RawImage.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace abilitytest {

inline rt::AudioClipPtr Sound(const std::string& name) { return rt::AudioClip::Create(name, 44100, {0.f}); }

class AbilityTest : public climbtest::ClimbRigTest {
protected:
    AbilityTest() { ResetShared(); }
    ~AbilityTest() override { ResetShared(); }

    static void ResetShared() {
        AttackAbility::allTargets.clear();
        Pause::m_IsPaused = false;
        rt::Platform::SetDeveloperMode(false);
    }

    // The rig, its ability buttons (white, so a tint shows) and the sound managers. The avatar is
    // held in place for the attack tests and left to physics for the dash's.
    void BuildAbilityRig() {
        BuildRig();
        // The avatar may fall as far as a test likes without ending the run.
        rig.detector->SetEnabled(false);
        dashButton = Button("Dash Button");
        lightningButton = Button("Lightning button");
        rt::GameObject::Create("Sounds")->AddComponent<NewAudioManager>();
        auto* refusal = rt::GameObject::Create("Refusal")->AddComponent<Audio2DManager>();
        refusal->invalidSound = Sound("Refusal");
        castPoint = rt::GameObject::Create("CastPoint", &rig.avatar().transform());
        castPoint->transform().SetLocalPosition({0.f, 0.5f, 0.f});
    }

    // Components added to the tower while it is switched off, so that each wakes with the values set.
    template <class T>
    T* AddToTower(const std::function<void(T&)>& set) {
        rig.tower->SetActive(false);
        T* c = rig.tower->AddComponent<T>();
        set(*c);
        rig.tower->SetActive(true);
        return c;
    }

    // One dash component per level, all alike but for the level, as the play rig places them.
    void AddDashLevels(const std::function<void(DashAbility&)>& set = {}) {
        rig.tower->SetActive(false);
        for (int level = 1; level <= 3; ++level) {
            auto* d = rig.tower->AddComponent<DashAbility>();
            d->level = level;
            d->dashSpeed = 6.f;
            d->dashUpForce = 10.f;
            d->dashUpForceMax = 14.f;
            d->dashPrice = 3.f;
            d->DashSound = Sound("Dash");
            d->DashParticle = trail;
            if (set) set(*d);
        }
        rig.tower->SetActive(true);
    }
    DashAbility* Dash() const { return rig.tower->GetComponent<DashAbility>(); }

    // A bolt like the content's: the strike a 10-unit strip turned onto the bolt's forward axis,
    // with two spark renderers that carry their seeds.
    rt::GameObject& BoltTemplate() {
        if (!boltTemplate) {
            boltTemplate = rt::GameObject::CreatePrototype("Bolt");
            boltTemplate->AddComponent<LightningAttack>();
            rt::GameObject* strike = boltTemplate->AddPrototypeChild("Lightning_Strike");
            strike->transform().SetLocalEulerAngles({90.f, 0.f, 0.f});
            for (const char* name : {"Spark1", "Spark2"}) {
                rt::GameObject* spark = strike->AddPrototypeChild(name);
                spark->AddComponent<rt::MeshRenderer>()->SetMesh("quad(width=1, height=10)");
                spark->AddComponent<LightningBolt>();
            }
        }
        return *boltTemplate;
    }

    AttackAbility* AddAttack(const std::function<void(AttackAbility&)>& set = {}) {
        return AddToTower<AttackAbility>([&](AttackAbility& a) {
            a.attackSound = Sound("LightningStrike");
            a.attackLaunchSound = Sound("LightningCast");
            a.lightningBoltTemplate = &BoltTemplate();
            a.attackPrice = 2.f;
            a.attackRange = 15.f;
            a.damageValue = 10;
            if (set) set(a);
        });
    }

    // A target `distance` units to the avatar's right (+x), on a holder of its own.
    AttackableTarget* AddTarget(float distance, int hitPoints = 100) {
        rt::GameObject* holder = rt::GameObject::Create("Holder");
        holder->transform().SetPosition(rig.avatar().transform().position() + glm::vec3(distance, 0.f, 0.f));
        rt::GameObject* go = Inactive("Target", &holder->transform());
        auto* t = go->AddComponent<AttackableTarget>();
        t->hitPoints = hitPoints;
        go->SetActive(true);
        return t;
    }

    static void Press(rt::Key key, bool down) { rt::Input::SetKey(key, down); }
    // A key pressed for one frame and let go in the next.
    void Tap(rt::Key key) {
        Press(key, true);
        engine.Step();
        Press(key, false);
        engine.Step();
    }
    static void SetGold(float run, float wallet) {
        CoinTracker::NumCoins = run;
        Bank::Instance().SetWalletMoney(wallet);
    }
    static float Wallet() { return Bank::Instance().GetWalletMoney(); }
    int Played(const std::string& name) const { return sounds.CountErrors("Sound not in SFX Dictionary: " + name); }

    rt::LogCapture sounds;
    rt::GameObject* dashButton = nullptr;
    rt::GameObject* lightningButton = nullptr;
    rt::GameObject* castPoint = nullptr;
    rt::Ref<rt::GameObject> trail;
    std::unique_ptr<rt::GameObject> boltTemplate;

private:
    static rt::GameObject* Button(const std::string& name) {
        rt::GameObject* b = rt::GameObject::Create(name);
        b->AddComponent<rt::RawImage>()->color = rt::Color(1.f, 1.f, 1.f, 1.f);
        return b;
    }
};

}  // namespace abilitytest
