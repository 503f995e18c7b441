// The guided tutorial of a new player, in each of the four scenes it passes through: the main
// menu's question, the level map's arrows (level one, then the shop, then the closing panel), level
// one's four timed pop-ups over the paused climb, and the shop's steps. One manager a scene, told by
// m_Scene which scene it serves; the Tutorial flags carry the progress from scene to scene.
#pragma once

#include <vector>

#include "runtime/scene/Color.h"
#include "runtime/scene/Component.h"

class TutorialManager : public rt::Component {
public:
    enum class m_SceneEnum : int { storyMenu = 0, levelOne = 1, storeMenu = 2, mainMenu = 3 };
    // Seconds of game time before each pop-up of level one, counted from the end of the one before.
    static constexpr float kPopUpWaits[4] = {1.f, 1.f, 6.f, 10.f};
    // A pop-up goes this long after play has been resumed.
    static constexpr float kHideDelay = 0.25f;
    static constexpr rt::Color kPulseDark{0.25f, 0.25f, 0.25f, 1.f};

    m_SceneEnum m_Scene = m_SceneEnum::storyMenu;

    // The level map.
    rt::Ref<rt::GameObject> m_BackBtn;
    rt::Ref<rt::GameObject> m_LevelOneBtn;  // carries the image that pulses
    rt::Ref<rt::GameObject> m_ShopBtn;
    rt::Ref<rt::GameObject> m_TutorialArrow;
    rt::Ref<rt::GameObject> m_ShopArrow;
    rt::Ref<rt::GameObject> m_LevelOneCollider;
    rt::Ref<rt::GameObject> m_LevelTwoCollider;
    bool m_PhaseOneComplete = false;  // the Tutorial flags as this scene began
    bool m_PhaseTwoComplete = false;
    float t = 0.f;
    rt::Color startColor;
    rt::Color endColor = kPulseDark;
    rt::Ref<rt::GameObject> m_EndTutorialPanel;

    // Level one.
    rt::Ref<rt::GameObject> m_PauseMenu;
    rt::Ref<rt::GameObject> m_PauseBtn;  // carries the PauseButton
    rt::Ref<rt::GameObject> m_ContinueBtn;
    rt::Ref<rt::GameObject> m_PopUpOneMobile, m_PopUpOneStandalone;
    rt::Ref<rt::GameObject> m_PopUpTwoMobile, m_PopUpTwoStandalone;
    rt::Ref<rt::GameObject> m_PopUpThreeMobile, m_PopUpThreeStandalone;
    rt::Ref<rt::GameObject> m_PopUpFourMobile, m_PopUpFourStandalone;
    rt::Ref<rt::GameObject> m_CompletionNextLevelBtn;
    rt::Ref<rt::GameObject> m_CompletionRetryBtn;
    rt::Ref<rt::GameObject> m_FailedMenuBtn;
    rt::Ref<rt::GameObject> m_PausedMenuBtn;
    rt::Ref<rt::GameObject> m_LevelOneCompletionArrow;
    bool m_LevelFailed = false;
    std::vector<rt::Ref<rt::GameObject>> m_PopUpList;

    // The shop.
    rt::Ref<rt::GameObject> m_BankFocus;
    rt::Ref<rt::GameObject> m_ShopFocus;
    rt::Ref<rt::GameObject> m_CustomizationFocusMobile;
    rt::Ref<rt::GameObject> m_CustomizationFocusStandalone;
    rt::Ref<rt::GameObject> m_BackBtnArrow;
    rt::Ref<rt::GameObject> m_StoreContinueBtn;
    rt::Ref<rt::GameObject> m_StoreTutorialCollider;

    // The main menu.
    rt::Ref<rt::GameObject> m_FirstTimeTutorialPopUp;
    std::vector<rt::Ref<rt::GameObject>> m_Buttons;

    int m_Platform = 0;

    void Start() override;
    void Update() override;

    // Shop step 1 to 4; any other value does nothing.
    void StoreTutorial(int state);
    // After `time` seconds of game time: pauses and shows `theObject` with the continue button
    // (setTo), or resumes and hides them.
    rt::Co SetPaused(float time, bool setTo, rt::Ref<rt::GameObject> theObject);

    // The pop-up `index` (0 to 3) of this platform.
    rt::GameObject* PopUp(int index) const;

private:
    void PhaseOne();
    void PhaseTwo();
    void PhaseThree();
    void LevelOneStart();
    rt::Co LevelOneSequence();
    void PulseLevelOneButton();
    void WatchLevelOneEnd();
    bool Phone() const;

    // Whether the last SetPaused(true) put its pop-up on screen.
    bool m_PopUpShown = false;
};
