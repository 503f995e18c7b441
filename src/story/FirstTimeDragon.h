// Opens a boss level with the wizard's pop-up the first time that boss is met while the application
// runs: a second of game time after the scene starts, the game pauses and the pop-up shows.
#pragma once

#include "runtime/scene/Component.h"

class PauseButton;

class FirstTimeDragon : public rt::Component {
public:
    enum class m_SceneEnum : int { BossOne = 0, BossTwo = 1, BossThree = 2, BossFour = 3 };
    static constexpr float kDelay = 0.5f;       // until the pop-up may be scheduled
    static constexpr float kPopUpDelay = 0.5f;  // from then until it shows

    rt::Ref<PauseButton> m_PauseBtn;
    rt::Ref<rt::GameObject> m_WizardPopUp;
    rt::Ref<rt::GameObject> m_PauseMenu;  // hidden while the pop-up shows
    bool m_CanShowPopUp = false;
    int m_Scene = 0;  // an m_SceneEnum value: which boss this scene holds

    void Start() override;
    void ShowPopUp();

    // The flag of boss `scene` that says its pop-up is still to come; null for other values.
    static bool* FlagFor(int scene);

private:
    rt::Co Delay();
    rt::Co PopUpDelay();
};
