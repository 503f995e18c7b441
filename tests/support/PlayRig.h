// A play scene's skeleton built in code for the game's component tests: the avatar (tagged
// "Player", kinematic, so tests place it), the tower, the best-height reader, the directory and
// optionally the HUD, over an in-memory preference store. Sound requests are heard through a sound
// manager with no effects, which logs each name it is asked for.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "climb/CoinTracker.h"
#include "climb/ControllerManager.h"
#include "climb/InGameInterfaceManager.h"
#include "climb/Pause.h"
#include "climb/PauseButton.h"
#include "climb/PlayerEntity.h"
#include "climb/PlayerHeightReader.h"
#include "climb/TowerAbility.h"
#include "core/ConstStrings.h"
#include "core/Mediator.h"
#include "core/NewAudioManager.h"
#include "levels/LevelEndTrigger.h"
#include "runtime/anim/Animation.h"
#include "runtime/log/Log.h"
#include "runtime/physics/CapsuleCollider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/Engine.h"
#include "runtime/time/Time.h"
#include "runtime/ui/Text.h"

namespace playtest {

// Stands in for the dash and the attack on the tower's object.
class FakeAbility : public rt::Component, public TowerAbility {
public:
    bool deactivated = false;
    int guiOffCalls = 0;
    void SetDeactivated(bool d) override { deactivated = d; }
    void TurnOffGUI() override { ++guiOffCalls; }
};

// Scenes by name that hold nothing: for the active scene's name and for scene switches.
class EmptyScenes : public rt::SceneSource {
public:
    std::vector<std::string> loads;  // every scene prepared, in order
    std::unique_ptr<rt::SceneData> Load(std::string_view name, std::string&) override {
        loads.emplace_back(name);
        auto scene = std::make_unique<rt::SceneData>();
        scene->name = std::string(name);
        return scene;
    }
    std::optional<std::string> NameOfIndex(int index) const override { return "Scene" + std::to_string(index); }
};

class PlayTest : public ::testing::Test {
protected:
    PlayTest() {
        rt::Prefs::Install(store.get());
        ResetShared();
    }
    ~PlayTest() override {
        ResetShared();
        rt::Time::SetTimeScale(1.f);
        rt::Prefs::Install(nullptr);
    }

    static void ResetShared() {
        CoinTracker::NumCoins = 0.f;
        Pause::m_IsPaused = false;
        PauseButton::IsPaused = false;
        PauseButton::PrevDelta = 0.f;
        LevelEndTrigger::LevelComplete = false;
        InGameInterfaceManager::firstPosition = 0.f;
    }

    // Adds T to an inactive object so that `set` fills its scene-set values before it wakes.
    template <class T>
    static T* AddConfigured(rt::GameObject* go, const std::function<void(T&)>& set) {
        const bool wasActive = go->activeSelf();
        go->SetActive(false);
        T* c = go->AddComponent<T>();
        set(*c);
        go->SetActive(wasActive);
        return c;
    }

    // The avatar at `position` with `storedLives` (none stored when negative), the tower with a
    // fake ability, the height reader and the directory.
    void BuildRig(int storedLives = 0, glm::vec3 position = {0.f, 0.f, -12.f}) {
        if (storedLives >= 0) rt::Prefs::SetInt(ConstStrings::Life, storedLives);
        avatar = rt::GameObject::Create("Player");
        avatar->tag = "Player";
        avatar->transform().SetPosition(position);
        body = avatar->AddComponent<rt::Rigidbody>();
        body->useGravity = false;
        body->isKinematic = true;
        avatar->AddComponent<rt::CapsuleCollider>();
        player = avatar->AddComponent<PlayerEntity>();
        auto* towerObject = rt::GameObject::Create("Tower");
        tower = towerObject->AddComponent<ControllerManager>();
        ability = towerObject->AddComponent<FakeAbility>();
        AddConfigured<PlayerHeightReader>(rt::GameObject::Create("HeightReader"),
                                          [&](PlayerHeightReader& r) { r.Player = avatar; });
        mediator = rt::GameObject::Create("Mediator")->AddComponent<Mediator>();
        mediator->Player = player;
        mediator->Tower = tower;
    }

    // A HUD with wallet, height, run-coin and price labels and `icons` life icons, each with a
    // half-second "Life" clip.
    InGameInterfaceManager* AddHud(int icons = 3) {
        auto* go = rt::GameObject::Create("HUD");
        hud = go->AddComponent<InGameInterfaceManager>();
        hud->coinDisplay = Label("Wallet", go);
        hud->heighDisplay = Label("Height", go);
        hud->inGameCoinsDisplay = Label("RunCoins", go);
        hud->potionPrice = Label("Price", go);
        for (int k = 1; k <= icons; ++k) {
            auto* icon = rt::GameObject::Create("Life" + std::to_string(k), &go->transform());
            auto* anim = icon->AddComponent<rt::Animation>();
            anim->playAutomatically = false;
            anim->AddClip(rt::AnimationClip::Builder("Life")
                              .Curve("", rt::AnimProperty::ScaleX, {{0.f, 1.f}, {0.5f, 0.f}})
                              .Build());
            hud->lives.emplace_back(icon);
        }
        return hud;
    }

    static rt::Text* Label(const std::string& name, rt::GameObject* parent = nullptr) {
        return rt::GameObject::Create(name, parent ? &parent->transform() : nullptr)->AddComponent<rt::Text>();
    }

    // From now on every sound request logs "Sound not in SFX Dictionary: <name>".
    void ListenForSounds() { rt::GameObject::Create("Sounds")->AddComponent<NewAudioManager>(); }
    static int SoundsPlayed(const rt::LogCapture& log, const std::string& name) {
        return log.CountErrors("Sound not in SFX Dictionary: " + name);
    }

    EmptyScenes& SetScenes() {
        auto scenes = std::make_shared<EmptyScenes>();
        engine.SetSceneSource(scenes);
        return *scenes;
    }

    // Raises the best height: the avatar goes there and the reader sees it in the next frame.
    void ClimbTo(float y) {
        glm::vec3 p = avatar->transform().position();
        p.y = y;
        avatar->transform().SetPosition(p);
        engine.Step();
    }

    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    rt::Engine engine;
    rt::GameObject* avatar = nullptr;
    rt::Rigidbody* body = nullptr;
    PlayerEntity* player = nullptr;
    ControllerManager* tower = nullptr;
    FakeAbility* ability = nullptr;
    Mediator* mediator = nullptr;
    InGameInterfaceManager* hud = nullptr;
};

}  // namespace playtest
