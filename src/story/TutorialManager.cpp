// The guided tutorial's steps in the main menu, the level map, level one and the shop.
#include "story/TutorialManager.h"

#include <cmath>

#include "climb/PauseButton.h"
#include "levels/LevelEndTrigger.h"
#include "levels/Loading.h"
#include "runtime/log/Log.h"
#include "runtime/physics/Collider.h"
#include "runtime/platform/Platform.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"
#include "runtime/ui/Image.h"
#include "story/StoryUi.h"
#include "story/Tutorial.h"

namespace {
using Scene = TutorialManager::m_SceneEnum;

// Runs the guided tutorial's part in whichever scene holds this component. Start hides the arrows,
// copies the phase flags and, when the tutorial is on, branches on m_Scene. The flags in Tutorial
// outlive the scene, so a new visit to the level map picks up at the next phase, while the local
// copies keep the step of this visit. In level one a coroutine shows up to four pop-ups in turn
// over a paused game, and Update watches for the level's end. In the shop, StoreTutorial moves the
// focus according to the state it is given.
const bool registered =
    rt::RegisterEnum<Scene>("TutorialManager.m_SceneEnum",
                            {{"storyMenu", 0}, {"levelOne", 1}, {"storeMenu", 2}, {"mainMenu", 3}}) &&
    rt::RegisterComponent<TutorialManager>("TutorialManager")
        .Field("m_Scene", &TutorialManager::m_Scene)
        .Field("m_BackBtn", &TutorialManager::m_BackBtn)
        .Field("m_LevelOneBtn", &TutorialManager::m_LevelOneBtn)
        .Field("m_ShopBtn", &TutorialManager::m_ShopBtn)
        .Field("m_TutorialArrow", &TutorialManager::m_TutorialArrow)
        .Field("m_ShopArrow", &TutorialManager::m_ShopArrow)
        .Field("m_LevelOneCollider", &TutorialManager::m_LevelOneCollider)
        .Field("m_LevelTwoCollider", &TutorialManager::m_LevelTwoCollider)
        .Field("startColor", &TutorialManager::startColor)
        .Field("endColor", &TutorialManager::endColor)
        .Field("m_EndTutorialPanel", &TutorialManager::m_EndTutorialPanel)
        .Field("m_PauseMenu", &TutorialManager::m_PauseMenu)
        .Field("m_PauseBtn", &TutorialManager::m_PauseBtn)
        .Field("m_ContinueBtn", &TutorialManager::m_ContinueBtn)
        .Field("m_PopUpOneMobile", &TutorialManager::m_PopUpOneMobile)
        .Field("m_PopUpOneStandalone", &TutorialManager::m_PopUpOneStandalone)
        .Field("m_PopUpTwoMobile", &TutorialManager::m_PopUpTwoMobile)
        .Field("m_PopUpTwoStandalone", &TutorialManager::m_PopUpTwoStandalone)
        .Field("m_PopUpThreeMobile", &TutorialManager::m_PopUpThreeMobile)
        .Field("m_PopUpThreeStandalone", &TutorialManager::m_PopUpThreeStandalone)
        .Field("m_PopUpFourMobile", &TutorialManager::m_PopUpFourMobile)
        .Field("m_PopUpFourStandalone", &TutorialManager::m_PopUpFourStandalone)
        .Field("m_CompletionNextLevelBtn", &TutorialManager::m_CompletionNextLevelBtn)
        .Field("m_CompletionRetryBtn", &TutorialManager::m_CompletionRetryBtn)
        .Field("m_FailedMenuBtn", &TutorialManager::m_FailedMenuBtn)
        .Field("m_PausedMenuBtn", &TutorialManager::m_PausedMenuBtn)
        .Field("m_LevelOneCompletionArrow", &TutorialManager::m_LevelOneCompletionArrow)
        .Field("m_PopUpList", &TutorialManager::m_PopUpList)
        .Field("m_BankFocus", &TutorialManager::m_BankFocus)
        .Field("m_ShopFocus", &TutorialManager::m_ShopFocus)
        .Field("m_CustomizationFocusMobile", &TutorialManager::m_CustomizationFocusMobile)
        .Field("m_CustomizationFocusStandalone", &TutorialManager::m_CustomizationFocusStandalone)
        .Field("m_BackBtnArrow", &TutorialManager::m_BackBtnArrow)
        .Field("m_StoreContinueBtn", &TutorialManager::m_StoreContinueBtn)
        .Field("m_StoreTutorialCollider", &TutorialManager::m_StoreTutorialCollider)
        .Field("m_FirstTimeTutorialPopUp", &TutorialManager::m_FirstTimeTutorialPopUp)
        .Field("m_Buttons", &TutorialManager::m_Buttons)
        .Method("StoreTutorial", &TutorialManager::StoreTutorial)
        .Done();

// Maps a pop-up's index to its process-wide flag, so one closed on an earlier try stays done after
// the level reloads. The index has to be 0 to 3, the range LevelOneSequence loops over.
bool* PopUpFlag(int index) {
    static bool* const flags[] = {&Tutorial::m_PopUpOneComplete, &Tutorial::m_PopUpTwoComplete,
                                  &Tutorial::m_PopUpThreeComplete, &Tutorial::m_PopUpFourComplete};
    return flags[index];
}

// Linear mix of all four channels, alpha included: k = 0 gives a and k = 1 gives b, so a channel
// going from 1.0 to 0.6 is 0.8 at k = 0.5.
rt::Color Blend(rt::Color a, rt::Color b, float k) {
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}

// Shuts a level's entry both ways, through its collider and its button; whichever of the two is
// absent is skipped.
void DisableEntry(const rt::Ref<rt::GameObject>& entry) {
    if (!entry) return;
    if (auto* collider = entry->GetComponent<rt::Collider>()) collider->SetEnabled(false);
    storyui::SetClickable(entry, false);
}
}  // namespace

bool TutorialManager::Phone() const { return storyui::IsPhone(m_Platform); }

void TutorialManager::Start() {
    // Hidden ahead of the m_PlayTutorial test, so the arrows are also off when no tutorial runs.
    storyui::Show(m_TutorialArrow, false);
    storyui::Show(m_ShopArrow, false);
    m_Platform = rt::Platform::Code();
    // Copied before a phase sets its shared flag. Update tests the copy, so the level-one button
    // goes on pulsing after PhaseOne has marked itself complete.
    m_PhaseOneComplete = Tutorial::m_PhaseOneComplete;
    m_PhaseTwoComplete = Tutorial::m_PhaseTwoComplete;
    if (!Tutorial::m_PlayTutorial) return;

    switch (m_Scene) {
        case Scene::storyMenu:
            if (!m_PhaseOneComplete) {
                // The pulse starts from the button's own colour; without an image, startColor
                // keeps the value it had.
                if (auto* image = m_LevelOneBtn ? m_LevelOneBtn->GetComponent<rt::Image>() : nullptr)
                    startColor = image->color;
                endColor = kPulseDark;
                PhaseOne();
            } else if (!m_PhaseTwoComplete) {
                PhaseTwo();
            } else {
                PhaseThree();
            }
            break;
        case Scene::levelOne: LevelOneStart(); break;
        case Scene::storeMenu:
            if (m_PhaseOneComplete) StoreTutorial(1);
            break;
        case Scene::mainMenu:
            if (!m_PhaseOneComplete) {
                storyui::SetClickable(m_Buttons, false);
                storyui::Show(m_FirstTimeTutorialPopUp, true);
            }
            break;
    }
}

void TutorialManager::PhaseOne() {
    storyui::Show(m_BackBtn, false);
    storyui::SetClickable(m_ShopBtn, false);
    storyui::Show(m_TutorialArrow, true);
    Tutorial::m_PhaseOneComplete = true;
}

void TutorialManager::PhaseTwo() {
    storyui::SetClickable(m_ShopBtn, true);
    storyui::Show(m_BackBtn, false);
    DisableEntry(m_LevelOneCollider);
    DisableEntry(m_LevelTwoCollider);
    storyui::Show(m_ShopArrow, true);
    // Recorded as the phase begins, so the next Start on the map goes on to PhaseThree.
    Tutorial::m_PhaseTwoComplete = true;
}

void TutorialManager::PhaseThree() {
    storyui::Show(m_EndTutorialPanel, true);
    // From here on Start returns before its scene switch, until the flag is set again.
    Tutorial::m_PlayTutorial = false;
}

void TutorialManager::LevelOneStart() {
    // The player cannot leave level one for a menu while the tutorial runs.
    storyui::SetClickable(m_FailedMenuBtn, false);
    storyui::SetClickable(m_PausedMenuBtn, false);
    StartSequence(LevelOneSequence());
}

// The index picks the row and the platform the column: index 1 on a phone gives m_PopUpTwoMobile.
// An index outside 0 to 3 gives null. It relies on m_Platform, which Start sets before the
// sequence begins.
rt::GameObject* TutorialManager::PopUp(int index) const {
    const rt::Ref<rt::GameObject>* pairs[][2] = {{&m_PopUpOneMobile, &m_PopUpOneStandalone},
                                                 {&m_PopUpTwoMobile, &m_PopUpTwoStandalone},
                                                 {&m_PopUpThreeMobile, &m_PopUpThreeStandalone},
                                                 {&m_PopUpFourMobile, &m_PopUpFourStandalone}};
    if (index < 0 || index > 3) return nullptr;
    return pairs[index][Phone() ? 0 : 1]->get();
}

// Takes each unfinished pop-up through two waits on SetPaused, one to pause and show it and one to
// resume and hide it. The flag is set only after the second, so a try that ends midway meets the
// same pop-up again. With the first two flags set, the loop goes straight to the third and waits
// kPopUpWaits[2].
rt::Co TutorialManager::LevelOneSequence() {
    for (int i = 0; i < 4; ++i) {
        // Closed on an earlier try of the level: skipped, and no wait for it.
        if (*PopUpFlag(i)) continue;
        const rt::Ref<rt::GameObject> popUp = PopUp(i);
        auto show = SetPaused(kPopUpWaits[i], true, popUp);
        co_await show;
        // A pop-up that was not shown ends the whole sequence: its flag stays unset and no later
        // one follows on this try.
        if (!m_PopUpShown) co_return;
        auto hide = SetPaused(kHideDelay, false, popUp);
        co_await hide;
        *PopUpFlag(i) = true;
    }
}

// Waits, then either pauses and shows the pop-up or resumes and hides it. The object is taken by
// value so that the coroutine holds its own reference across the wait. The caller learns through
// m_PopUpShown whether a showing took place.
rt::Co TutorialManager::SetPaused(float time, bool setTo, rt::Ref<rt::GameObject> theObject) {
    auto wait = rt::WaitSeconds(time);
    co_await wait;
    PauseButton* pause = m_PauseBtn ? m_PauseBtn->GetComponent<PauseButton>() : nullptr;
    if (!pause) rt::Log::Error("TutorialManager on '" + gameObject().name + "': m_PauseBtn carries no PauseButton");
    if (!setTo) {
        if (pause) pause->SetPaused(false);
        storyui::Show(theObject, false);
        storyui::Show(m_ContinueBtn, false);
        co_return;
    }
    // A climb that has been won or lost takes no lesson on steering it: the pop-up would stand over
    // the end screen (and the pause would be refused there anyway).
    m_PopUpShown = false;
    // Tested after the wait, so a level that ended during it counts too.
    if (LevelEndTrigger::LevelComplete || m_LevelFailed) co_return;
    if (pause) {
        pause->SetPaused(true);
        // The pause can be refused, so the shared flag is read back; otherwise the pop-up would
        // stand over a running game.
        if (!PauseButton::IsPaused) co_return;
    }
    storyui::Show(theObject, true);
    storyui::Show(m_ContinueBtn, true);
    // Hidden after the pause is set, leaving the pop-up and its continue button without the pause
    // menu.
    storyui::Show(m_PauseMenu, false);
    m_PopUpShown = true;
}

void TutorialManager::Update() {
    if (m_Scene == Scene::levelOne && !Tutorial::m_PlayTutorial) storyui::Show(m_LevelOneCompletionArrow, false);
    // The link decides the branch: where m_LevelOneBtn is set only the pulse can run, and the
    // level's end is watched only where it is empty.
    if (m_LevelOneBtn) {
        if (Tutorial::m_PlayTutorial && m_Scene == Scene::storyMenu && !m_PhaseOneComplete) PulseLevelOneButton();
    } else if (Tutorial::m_PlayTutorial && m_Scene == Scene::levelOne) {
        WatchLevelOneEnd();
    }
}

void TutorialManager::PulseLevelOneButton() {
    // Up from 0 to 1 in a second and back down in the next.
    const float phase = std::fmod(rt::Time::time(), 2.f);
    // A phase of 0.5 gives 0.5 on the way up, and 1.5 gives 2 - 1.5 = 0.5 on the way down.
    t = phase <= 1.f ? phase : 2.f - phase;
    if (auto* image = m_LevelOneBtn->GetComponent<rt::Image>()) image->color = Blend(startColor, endColor, t);
}

// Polled from Update, so these settings are applied again each frame while the end state lasts,
// not just once.
void TutorialManager::WatchLevelOneEnd() {
    if (LevelEndTrigger::LevelComplete) {
        Tutorial::m_PhaseOneComplete = true;
        storyui::SetClickable(m_CompletionNextLevelBtn, false);
        storyui::SetClickable(m_CompletionRetryBtn, false);
        storyui::Show(m_LevelOneCompletionArrow, true);
    }
    // Covers a pop-up already on screen when the level is lost; SetPaused holds back those still
    // to come.
    if (m_LevelFailed) {
        for (const auto& popUp : m_PopUpList) {
            storyui::Show(popUp, false);
            storyui::Show(m_ContinueBtn, false);
        }
    }
}

// Start enters with state 1, and later states can come through the registered method. They
// highlight the bank, the shop and the customization in turn, and 4 clears all three. Order
// matters, since a state hides only what earlier ones showed: going from 3 back to 2 would leave
// the customization focus up. Other values change nothing.
void TutorialManager::StoreTutorial(int state) {
    rt::Ref<rt::GameObject> customization = Phone() ? m_CustomizationFocusMobile : m_CustomizationFocusStandalone;
    switch (state) {
        case 1:
            storyui::Show(m_BackBtnArrow, false);
            storyui::Show(m_BankFocus, true);
            storyui::Show(m_StoreContinueBtn, true);
            storyui::Show(m_StoreTutorialCollider, true);
            break;
        case 2:
            storyui::Show(m_BankFocus, false);
            storyui::Show(m_ShopFocus, true);
            break;
        case 3:
            storyui::Show(m_BankFocus, false);
            storyui::Show(m_ShopFocus, false);
            storyui::Show(customization, true);
            break;
        case 4:
            storyui::Show(m_BackBtnArrow, true);
            storyui::Show(m_StoreContinueBtn, false);
            storyui::Show(m_StoreTutorialCollider, false);
            storyui::Show(m_BankFocus, false);
            storyui::Show(m_ShopFocus, false);
            storyui::Show(customization, false);
            // The shop's back button now leads on to the level map.
            Loading::m_ReturnToStory = true;
            break;
        default: break;
    }
}
