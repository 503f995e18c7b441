// A minimal play rig built in code for the climbing tests: the scene's directory, the avatar with
// its body and model, the turning tower with both controllers, and the main camera with its spawn
// point, follower and off-screen detector. Process-wide state is put back around every test.
#pragma once

#include "climb/BasicPlatform.h"
#include "climb/CameraScript.h"
#include "climb/CoinTracker.h"
#include "climb/ControllerBase.h"
#include "climb/ControllerManager.h"
#include "climb/OffScreenDeathDetector.h"
#include "climb/PauseButton.h"
#include "climb/PlatformManager.h"
#include "climb/PlayerEntity.h"
#include "climb/PlayerHeightReader.h"
#include "climb/TowerControllerMobile.h"
#include "climb/TowerControllerPC.h"
#include "core/Mediator.h"
#include "levels/LevelEndTrigger.h"

#include "runtime/anim/AnimationClip.h"
#include "runtime/input/Input.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/CapsuleCollider.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/platform/Platform.h"
#include "runtime/platform/Screen.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/random/Random.h"
#include "runtime/render/Camera.h"
#include "runtime/scene/Engine.h"
#include "runtime/time/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace climbtest {

// The rig's layout: the tower's axis at the origin, the avatar on the platform circle in front of
// it, the camera 18 units further out looking at both, its spawn point 3 units above the avatar.
inline constexpr glm::vec3 kAvatarStart{0.f, 0.f, -12.f};
inline constexpr glm::vec3 kCameraStart{0.f, 0.f, -30.f};
inline constexpr glm::vec3 kSpawnOffset{0.f, 3.f, 18.f};
inline constexpr float kFrame = 1.f / 60.f;

// A clip that visibly does something (the model breathes) for `seconds`.
inline rt::AnimationClipPtr Clip(const std::string& name, float seconds = 1.f) {
    return rt::AnimationClip::Builder(name)
        .Curve("", rt::AnimProperty::ScaleY, {{0.f, 1.f}, {seconds * 0.5f, 1.05f}, {seconds, 1.f}})
        .Build();
}

// A platform of kind T: a 4 x 0.4 x 4 trigger slab tagged "Platform", centred at `at`.
template <class T = BasicPlatform>
T* AddPlatform(glm::vec3 at, rt::Transform* parent = nullptr) {
    rt::GameObject* go = rt::GameObject::Create("Platform", parent);
    go->tag = "Platform";
    go->transform().SetPosition(at);
    auto* box = go->AddComponent<rt::BoxCollider>();
    box->isTrigger = true;
    box->size = glm::vec3(4.f, 0.4f, 4.f);
    return go->AddComponent<T>();
}

struct Rig {
    Mediator* directory = nullptr;
    PlatformManager* platforms = nullptr;
    PlayerHeightReader* heights = nullptr;
    PlayerEntity* player = nullptr;
    rt::Rigidbody* body = nullptr;
    rt::CapsuleCollider* capsule = nullptr;
    rt::GameObject* model = nullptr;  // the "Male" child: what is shown, hidden and blinked
    rt::GameObject* tower = nullptr;
    ControllerManager* controllers = nullptr;
    TowerControllerPC* pc = nullptr;
    TowerControllerMobile* mobile = nullptr;
    rt::Camera* camera = nullptr;
    CameraScript* follow = nullptr;
    OffScreenDeathDetector* detector = nullptr;
    rt::GameObject* spawnPoint = nullptr;
    rt::GameObject* winScreen = nullptr;
    rt::GameObject* failScreen = nullptr;

    rt::GameObject& avatar() const { return player->gameObject(); }
    ControllerBase& controller() const { return *controllers->GetTowerController(); }
    float towerYaw() const { return tower->transform().eulerAngles().y; }
};

class ClimbRigTest : public ::testing::Test {
protected:
    ClimbRigTest() {
        rt::Prefs::Install(prefs.get());
        ResetGlobals();
    }
    ~ClimbRigTest() override { ResetGlobals(); }

    // Screen size and platform must be set before this: the phone controller measures its touch
    // areas when it is made, and the controller manager picks a controller when it wakes.
    Rig& BuildRig() {
        rt::GameObject* directory = Inactive("Directory");
        rig.directory = directory->AddComponent<Mediator>();
        rig.platforms = directory->AddComponent<PlatformManager>();
        rig.heights = directory->AddComponent<PlayerHeightReader>();

        rt::GameObject* cam = rt::GameObject::Create("MainCamera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition(kCameraStart);
        rig.camera = cam->AddComponent<rt::Camera>();
        rig.follow = cam->AddComponent<CameraScript>();
        rig.detector = cam->AddComponent<OffScreenDeathDetector>();
        rig.spawnPoint = rt::GameObject::Create("SpawnPosition", &cam->transform());
        rig.spawnPoint->transform().SetLocalPosition(kSpawnOffset);

        rt::GameObject* avatar = Inactive("Avatar");
        avatar->tag = "Player";
        avatar->transform().SetPosition(kAvatarStart);
        rig.body = avatar->AddComponent<rt::Rigidbody>();
        rig.body->constraints = rt::RigidbodyConstraints::FreezeRotation;
        rig.capsule = avatar->AddComponent<rt::CapsuleCollider>();
        rig.capsule->radius = 0.45f;
        rig.capsule->height = 1.9f;
        rig.player = avatar->AddComponent<PlayerEntity>();
        rig.player->JumpForce = 8.f;
        rig.model = rt::GameObject::Create("Male", &avatar->transform());

        rt::GameObject* tower = Inactive("Tower");
        rig.tower = tower;
        rig.pc = tower->AddComponent<TowerControllerPC>();
        rig.pc->SetEnabled(false);
        rig.mobile = tower->AddComponent<TowerControllerMobile>();
        rig.mobile->SetEnabled(false);
        rig.controllers = tower->AddComponent<ControllerManager>();

        rig.winScreen = rt::GameObject::Create("WinScreen");
        rig.winScreen->SetActive(false);
        rig.failScreen = rt::GameObject::Create("FailScreen");
        rig.failScreen->SetActive(false);

        rig.directory->Player = rig.player;
        rig.directory->Tower = rig.controllers;
        rig.directory->MainCamera = cam;
        rig.directory->WinScreen = rig.winScreen;
        rig.directory->FailScreen = rig.failScreen;
        rig.platforms->Player = rig.body;
        rig.heights->Player = avatar;

        avatar->SetActive(true);
        tower->SetActive(true);
        directory->SetActive(true);
        return rig;
    }

    // Moves the avatar by hand from now on: no gravity, no physics motion.
    void HoldAvatar() {
        rig.body->isKinematic = true;
        rig.body->useGravity = false;
    }
    void PlaceAvatar(glm::vec3 p) { rig.avatar().transform().SetPosition(p); }
    float AvatarY() const { return rig.avatar().transform().position().y; }

    // An object whose components all wake together once it is switched on (so that a component's
    // Awake sees the fields the test set, as it would with scene data).
    static rt::GameObject* Inactive(const std::string& name, rt::Transform* parent = nullptr) {
        rt::GameObject* go = rt::GameObject::Create(name, parent);
        go->SetActive(false);
        return go;
    }

    // Steps frames until `done` holds or `maxFrames` have passed; the number of frames stepped.
    template <class F>
    int StepUntil(F&& done, int maxFrames) {
        int frames = 0;
        while (!done() && frames < maxFrames) {
            engine.Step();
            ++frames;
        }
        return frames;
    }

    std::unique_ptr<rt::PrefStore> prefs = rt::PrefStore::InMemory();
    rt::Engine engine;
    Rig rig;

private:
    static void ResetGlobals() {
        LevelEndTrigger::LevelComplete = false;
        PauseButton::IsPaused = false;
        CoinTracker::NumCoins = 0.f;
        rt::Random::Seed(20240611);
    }
};

}  // namespace climbtest
