// The story tests' rig: the climbing rig of the climb tests (directory, avatar, tower with both
// controllers, camera), with the tutorial's process-wide flags, the loading screen's statics and
// the platform put back around every test, and small helpers for the objects a scene would give.
#pragma once

#include "climb/ClimbRig.h"
#include "climb/PauseButton.h"

#include <optional>
#include <string>

#include "levels/Loading.h"
#include "runtime/platform/Platform.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Time.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "story/Tutorial.h"

namespace storytest {

// Every flag as the application starts.
inline void ResetTutorial() {
    Tutorial::m_PlayTutorial = false;
    Tutorial::m_PhaseOneComplete = false;
    Tutorial::m_PhaseTwoComplete = false;
    Tutorial::m_PopUpOneComplete = false;
    Tutorial::m_PopUpTwoComplete = false;
    Tutorial::m_PopUpThreeComplete = false;
    Tutorial::m_PopUpFourComplete = false;
    Tutorial::m_FirstTimeSeeingDragonOne = true;
    Tutorial::m_FirstTimeSeeingDragonTwo = true;
    Tutorial::m_FirstTimeSeeingDragonThree = true;
    Tutorial::m_FirstTimeSeeingDragonFour = true;
}

class StoryTest : public climbtest::ClimbRigTest {
protected:
    StoryTest() { Reset(); }
    ~StoryTest() override {
        Reset();
        rt::Time::SetTimeScale(1.f);
    }

    static void Reset() {
        ResetTutorial();
        Loading::m_DestinationLevel.clear();
        Loading::m_ReturnToStory = false;
        rt::Platform::Override(std::nullopt);
    }

    // A hidden object, as the scene holds panels and arrows until they are shown.
    static rt::GameObject* Hidden(const std::string& name) {
        rt::GameObject* go = rt::GameObject::Create(name);
        go->SetActive(false);
        return go;
    }
    // A shown object with a clickable button on a coloured image.
    static rt::GameObject* ButtonObject(const std::string& name, rt::Color colour = rt::Color::White()) {
        rt::GameObject* go = rt::GameObject::Create(name);
        go->AddComponent<rt::Image>()->color = colour;
        go->AddComponent<rt::Button>();
        return go;
    }
    static bool Clickable(const rt::GameObject* go) { return go->GetComponent<rt::Button>()->interactable; }
    static bool Shown(const rt::GameObject* go) { return go->activeSelf(); }

    // The rig, its avatar held still, with a pause button and the directory's pause menu (hidden).
    void BuildPausableRig() {
        BuildRig();
        HoldAvatar();
        pauseMenu = Hidden("PauseMenu");
        rig.directory->PauseMenu = pauseMenu;
        pause = rt::GameObject::Create("PauseButton")->AddComponent<PauseButton>();
    }
    bool Paused() const { return PauseButton::IsPaused && rt::Time::timeScale() == 0.f; }

    rt::GameObject* pauseMenu = nullptr;
    PauseButton* pause = nullptr;
};

}  // namespace storytest
