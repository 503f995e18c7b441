// The play scene's queue of first-time tutorial panels: one on screen at a time over the paused
// game, none in the first seconds of the scene and none within half a second of the last one's
// closing. Closing a panel drops a practice target just above the avatar.
#pragma once

#include <deque>
#include <optional>

#include "core/Timer.h"
#include "runtime/scene/Component.h"
#include "story/TutorialPanel.h"

class FirstTimeTutorialManager : public rt::Component {
public:
    int m_Platform = 0;
    bool enable = false;
    rt::Ref<rt::GameObject> FallingObjectTemplate;
    rt::Ref<rt::GameObject> attackTutorialPanelMobile;
    rt::Ref<rt::GameObject> attackTutorialPanelStandalone;
    float initialWaitTime = 5.f;
    std::deque<TutorialPanel> tutorialPanelQueue;
    std::optional<TutorialPanel> currentTutorialPanel;
    Timer tutorialSwapTimer{Timer::TimerType::Scalable, 0.5f};
    // The practice target drops this far above the avatar.
    static constexpr float kDropHeight = 10.f;

    // The manager of the running play scene, or null.
    static FirstTimeTutorialManager* Instance() { return mInstance.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;

    // Queues the lightning's panel of this platform.
    void ActivateAttackTutorial();
    // Closes the panel on screen; nothing when none is shown.
    void DeactivateCurrentTutorial();
    // Clears a closed panel, or puts the next queued one on screen once the gap is over.
    void CheckTutorialPanel();

private:
    rt::Co WaitFade();
    void DropPracticeTarget();

    static inline rt::Ref<FirstTimeTutorialManager> mInstance;
};
