// The run's components as scene data makes them: every type is creatable and cloneable by name,
// and authored values (timers, keys, references, templates, button calls) arrive.
#include <gtest/gtest.h>

#include "../runtime/data/ContentFolder.h"
#include "climb/FallingObjectManager.h"
#include "climb/PauseButton.h"
#include "climb/PotionButton.h"
#include "core/Fade.h"
#include "levels/LevelEndTrigger.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/input/Input.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"
#include "runtime/ui/Button.h"

namespace {

// Looks each name up in the type registry and checks the entry's flags and hooks only. No
// component is made or cloned here, so this proves that a type is registered under the exact
// spelling scene data uses, not that it behaves.
TEST(RunComponentsDataTest, EveryTypeIsCreatableAndCloneableByName) {
    for (const char* name : {"FallingObjectManager",
                             "FallingObject",
                             "Coin",
                             "CoinTracker",
                             "DieAfterTime",
                             "DieAtADistance",
                             "EndlessCoinSpawner",
                             "InGameInterfaceManager",
                             "PotionButton",
                             "PotionArrow",
                             "HeightTracker",
                             "PauseButton",
                             "Pause",
                             "PauseMenu",
                             "ResumeButton",
                             "UnpauseClick",
                             "Fade",
                             "FlashObject",
                             "ParticleDestroyScript",
                             "WaitToDestroy",
                             "EventAtEndOfAnimation",
                             "TurnOffGUI",
                             "DisableButtons",
                             "DisableSpawner",
                             "ChestEffects",
                             "LevelEndTrigger",
                             "LevelEndTriggerPreBoss",
                             "LevelCompleteAudio",
                             "UpdateLevels",
                             "OnEnablePutCoinsInWallet"}) {
        const rt::TypeInfo* info = rt::TypeRegistry::Find(name);
        // A missing name ends the whole test here, which keeps the next line from reading through
        // null; the names after it then go unchecked.
        ASSERT_NE(info, nullptr) << name;
        EXPECT_TRUE(info->isComponent && info->create && info->clone) << name;
    }
}

// Writes a template and a scene to a folder of its own, loads them through the real loader and
// compares fields with the authored text. The plain values are read before the first frame, so no
// frame update can have changed them; pausing needs frames and comes last.
TEST(RunComponentsDataTest, AuthoredValuesArrive) {
    ContentFolder content;
    content.Write("templates/Coin.json", R"({"name": "Coin", "components": [{"type": "Coin", "Worth": 25}]})");
    // The spawner refers to a template by "@" and to a component on another object by path and
    // "#", while the button's target "." is the object that holds the button. Each form has to
    // resolve for the checks below to pass.
    content.Write("scenes/Run.json", R"({"objects": [
      {"name": "Centre", "components": [{"type": "DefineSphere"}]},
      {"name": "GoldSpawner", "components": [
        {"type": "FallingObjectManager", "SpawnTime": {"type": "Unscalable", "delayTime": 2},
         "ToSpawn": ["@templates/Coin"], "MyRadius": "/Centre#DefineSphere", "Angle": 40}]},
      {"name": "Pause", "components": [
        {"type": "PauseButton", "PauseKey": "P"},
        {"type": "Button", "onClick": [{"target": ".", "component": "PauseButton", "method": "OnClick"}]}]},
      {"name": "Potion", "components": [{"type": "PotionButton", "keyToActivate": "Alpha1", "PotionSound": "Potion"}]},
      {"name": "Fade", "components": [{"type": "Fade", "DoFadeIn": false, "FadeTime": 2}]},
      {"name": "Roof", "components": [{"type": "LevelEndTrigger", "goldSpawnDuration": 3, "afterGoldDuration": 1,
                                       "AtTopSound": "AtTop"}]}
    ]})");
    rt::Engine engine;
    engine.SetSceneSource(std::make_shared<rt::SceneLoader>(content.dir()));
    ASSERT_TRUE(engine.LoadSceneNow("Run"));

    auto* spawner = rt::GameObject::Find("GoldSpawner")->GetComponent<FallingObjectManager>();
    EXPECT_EQ(spawner->SpawnTime.type, Timer::TimerType::Unscalable);
    EXPECT_EQ(spawner->SpawnTime.delayTime, 2.f);
    ASSERT_EQ(spawner->ToSpawn.size(), 1u);
    // Only that the reference resolved to something is checked, not which sphere it holds.
    EXPECT_TRUE(spawner->MyRadius);
    EXPECT_EQ(spawner->Angle, 40.f);
    EXPECT_EQ(rt::GameObject::Find("Potion")->GetComponent<PotionButton>()->keyToActivate, rt::Key::Alpha1);
    auto* fade = rt::GameObject::Find("Fade")->GetComponent<Fade>();
    EXPECT_FALSE(fade->DoFadeIn);
    EXPECT_EQ(fade->FadeTime, 2.f);
    // The instance is already set by the load alone, before any frame has run.
    EXPECT_EQ(Fade::Instance(), fade);
    auto* roof = rt::GameObject::Find("Roof")->GetComponent<LevelEndTrigger>();
    EXPECT_EQ(roof->goldSpawnDuration, 3);
    EXPECT_EQ(roof->AtTopSound, "AtTop");

    // One frame runs with P still up, so the next one sees the key go down as a new press.
    engine.Step();
    EXPECT_EQ(rt::GameObject::Find("Pause")->GetComponent<PauseButton>()->PauseKey, rt::Key::P);
    rt::Input::SetKey(rt::Key::P, true);
    engine.Step();
    EXPECT_TRUE(PauseButton::IsPaused) << "the authored key";
    // Invoked directly, without a pointer or a frame between, so P, still held, cannot act again:
    // the key took IsPaused from false to true and the click takes it back to false.
    rt::GameObject::Find("Pause")->GetComponent<rt::Button>()->onClick.Invoke();
    EXPECT_FALSE(PauseButton::IsPaused) << "the authored click";
    EXPECT_EQ(rt::Time::timeScale(), 1.f);
    // Key state is set through a static call, not through this engine, so the key is let go by
    // hand.
    rt::Input::SetKey(rt::Key::P, false);
}

}  // namespace
