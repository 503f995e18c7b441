// The runtime's mutable state belongs to the engine: what one run leaves behind is gone in the
// next, and a module's state lives as long as the scene that uses it.
#include "runtime/anim/AnimationClip.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioMixerGroup.h"
#include "runtime/log/Log.h"
#include "runtime/physics/Physics.h"
#include "runtime/platform/Platform.h"
#include "runtime/platform/Screen.h"
#include "runtime/random/Random.h"
#include "runtime/render/Assets.h"
#include "runtime/render/DrawList.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/UiTextures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Shows that state reached through the runtime's static calls lives and dies with one engine. The
// first test has a module state and a component write their teardown into g_events, which outlives
// both engines and so can be read after the first is gone. The second steps frames and then looks
// at the draw lists. The last runs a table of cases: each spoils something in one engine, proves
// that it did, and looks again in a second engine. The blocks around the first engines matter,
// because each must be destroyed before the next is built.
std::vector<std::string> g_events;

struct Tally {
    int uses = 0;
    // Writes the count into the event, so one string tells both when the state was dropped and
    // whether the component still reached it: 1 set by the test plus 1 from OnDestroy gives "after
    // 2 uses".
    ~Tally() { g_events.push_back("tally dropped after " + std::to_string(uses) + " uses"); }
};

class UsesTallyOnDestroy : public rt::Component {
public:
    void OnDestroy() override {
        // Runs while the engine is being torn down, so the Tally must still be there. One made
        // anew at this point would start from 0 and report 1 use, not 2.
        ++rt::Engine::Get().ModuleState<Tally>().uses;
        g_events.push_back("component destroyed");
    }
};

TEST(EngineStateTest, AModulesStateOutlivesTheSceneAndNotTheEngine) {
    g_events.clear();
    {
        rt::Engine engine;
        rt::Engine::Get().ModuleState<Tally>().uses = 1;
        EXPECT_EQ(&engine.ModuleState<Tally>(), &engine.ModuleState<Tally>());
        rt::GameObject::Create("User")->AddComponent<UsesTallyOnDestroy>();
    }
    // Compared after the closing brace, since both entries are written while the engine is
    // destroyed.
    EXPECT_EQ(g_events, (std::vector<std::string>{"component destroyed", "tally dropped after 2 uses"}));
    rt::Engine next;
    EXPECT_EQ(next.ModuleState<Tally>().uses, 0);
}

// Fills the overlay the way the GUI pass does, and the interface and particle lists.
class ListFiller : public rt::Component {
public:
    void Update() override {
        rt::DrawList::Interface().push_back({});
        rt::DrawList::Billboards().push_back({});
    }
    void OnGUI() override { rt::DrawList::Overlay().push_back({}); }
};

TEST(EngineStateTest, DrawListsHoldOneFrameEvenWithoutARenderer) {
    rt::Engine engine;
    rt::GameObject::Create("Filler")->AddComponent<ListFiller>();
    // Without clearing, three frames would leave three entries in each list; the checks want even
    // the last frame's entry gone.
    engine.StepFrames(3);
    EXPECT_TRUE(rt::DrawList::Interface().empty());
    EXPECT_TRUE(rt::DrawList::Overlay().empty());
    EXPECT_TRUE(rt::DrawList::Billboards().empty());
}

// Each case changes the runtime's state in one engine and tells whether a later engine sees it
// as new.
struct LeftBehind {
    const char* what;
    std::function<void()> leave;
    // Called with an engine alive: it must give false right after leave() and true in the next
    // engine.
    std::function<bool()> fresh;
};

TEST(EngineStateTest, WhatARunLeavesBehindIsGoneInTheNextEngine) {
    const LeftBehind cases[] = {
        {"quads in the overlay", [] { rt::DrawList::Overlay().resize(63); }, [] { return rt::DrawList::Overlay().empty(); }},
        {"the screen's size", [] { rt::Screen::SetSize(800, 600); },
         [] { return rt::Screen::width() == 1280 && rt::Screen::height() == 720; }},
        {"the platform pretended", [] { rt::Platform::Override(rt::RuntimePlatform::Android); },
         [] { return !rt::Platform::IsMobile() || rt::Platform::IsMobileBuild(); }},
        {"developer mode", [] { rt::Platform::SetDeveloperMode(true); }, [] { return !rt::Platform::DeveloperMode(); }},
        {"a material",
         [] {
             auto lava = std::make_shared<rt::Material>();
             lava->name = "Lava";
             rt::Assets::AddMaterial(lava);
         },
         [] {
             rt::LogCapture quiet;
             return rt::Assets::GetMaterial("Lava") == nullptr;
         }},
        {"an animation clip", [] { rt::AnimationClip::Register(rt::AnimationClip::Builder("Wave").Build()); },
         [] { return rt::AnimationClip::Find("Wave") == nullptr; }},
        {"a sound", [] { rt::AudioClip::Register(rt::AudioClip::Create("Jump", 8000, {0.5f})); },
         [] { return rt::AudioClip::FindLoaded("Jump") == nullptr; }},
        {"a mixer group's volume", [] { rt::AudioMixerGroup::Find("Music")->volume = 0.f; },
         [] { return rt::AudioMixerGroup::Find("Music")->volume == 1.f; }},
        {"an image's texture lookup", [] { rt::UiTextures::SetResolver([](std::string_view) { return nullptr; }); },
         [] { return rt::UiTextures::Find("solid(color=#ffffff)") != nullptr; }},
        {"gravity", [] { rt::Physics::SetGravity(glm::vec3(0.f)); },
         [] { return rt::Physics::gravity() == rt::Physics::kDefaultGravity; }},
        {"the random sequence", [] { rt::Random::Seed(99); },
         [] {
             // Two draws with a reset between them agree if the sequence stood at its start before
             // the first draw; after Seed(99) they must differ.
             const float first = rt::Random::value();
             rt::Random::Reset();
             return rt::Random::value() == first;
         }},
        {"the frame rate asked for", [] { rt::Screen::SetTargetFrameRate(30); },
         [] { return rt::Screen::effectiveFrameRate() == 60; }},
    };
    for (const LeftBehind& c : cases) {
        {
            rt::Engine engine;
            c.leave();
            // Guards against an empty case: a fresh() that is true even here would pass below
            // without proving anything.
            EXPECT_FALSE(c.fresh()) << c.what << ": the case changes nothing";
        }
        rt::Engine engine;
        EXPECT_TRUE(c.fresh()) << c.what;
    }
}

}  // namespace
