// The wizard's introduction of a boss.
#include "story/FirstTimeDragon.h"

#include "climb/PauseButton.h"
#include "runtime/log/Log.h"
#include "runtime/scene/TypeRegistry.h"
#include "story/StoryUi.h"
#include "story/Tutorial.h"

namespace {
// Shows a boss's introduction once, through two timed steps. Start runs Delay, which allows the
// pop-up and calls ShowPopUp; that checks and clears the boss's flag in Tutorial and starts
// PopUpDelay, which pauses the game and shows the wizard. The flags are static, so they outlast
// the scene.
const bool registered =
    rt::RegisterEnum<FirstTimeDragon::m_SceneEnum>("FirstTimeDragon.m_SceneEnum",
                                                   {{"BossOne", 0}, {"BossTwo", 1}, {"BossThree", 2}, {"BossFour", 3}}) &&
    rt::RegisterComponent<FirstTimeDragon>("FirstTimeDragon")
        .Field("m_PauseBtn", &FirstTimeDragon::m_PauseBtn)
        .Field("m_WizardPopUp", &FirstTimeDragon::m_WizardPopUp)
        .Field("m_PauseMenu", &FirstTimeDragon::m_PauseMenu)
        .Field("m_Scene", &FirstTimeDragon::m_Scene)
        .Done();
}

bool* FirstTimeDragon::FlagFor(int scene) {
    switch (static_cast<m_SceneEnum>(scene)) {
        case m_SceneEnum::BossOne: return &Tutorial::m_FirstTimeSeeingDragonOne;
        case m_SceneEnum::BossTwo: return &Tutorial::m_FirstTimeSeeingDragonTwo;
        case m_SceneEnum::BossThree: return &Tutorial::m_FirstTimeSeeingDragonThree;
        case m_SceneEnum::BossFour: return &Tutorial::m_FirstTimeSeeingDragonFour;
    }
    // Reached for a number that is no listed boss; ShowPopUp then shows nothing.
    return nullptr;
}

void FirstTimeDragon::Start() { StartSequence(Delay()); }

rt::Co FirstTimeDragon::Delay() {
    auto wait = rt::WaitSeconds(kDelay);
    co_await wait;
    m_CanShowPopUp = true;
    ShowPopUp();
}

void FirstTimeDragon::ShowPopUp() {
    // ShowPopUp is public, so a call that comes before the first delay has ended is turned away
    // here.
    if (!m_CanShowPopUp) return;
    bool* stillToCome = FlagFor(m_Scene);
    // The flag is cleared before the second wait, so another call during that wait cannot schedule
    // the pop-up twice.
    if (!stillToCome || !*stillToCome) return;
    *stillToCome = false;
    StartSequence(PopUpDelay());
}

rt::Co FirstTimeDragon::PopUpDelay() {
    auto wait = rt::WaitSeconds(kPopUpDelay);
    co_await wait;
    if (m_PauseBtn)
        m_PauseBtn->SetPaused(true);
    else
        rt::Log::Error("FirstTimeDragon on '" + gameObject().name + "': no m_PauseBtn to pause with");
    // Hidden after pausing, so that the menu ends up hidden even if pausing brings it up. Without
    // a pause button the pop-up still shows, over a running game.
    storyui::Show(m_PauseMenu, false);
    storyui::Show(m_WizardPopUp, true);
}
