// The cutscene in which the dragon first shows itself: two panels, then the texts vanish for a
// roar, the dragon's appearance with its own music and a growl, then the last panel and the way on.
#pragma once

#include "runtime/audio/AudioClip.h"
#include "story/CutsceneManager.h"

class ThirdCutsceneManager : public CutsceneManager {
public:
    rt::Ref<rt::GameObject> m_Dragon;  // plays its default clip as it appears
    int m_State = 0;  // 0, 1: first panels; 2: the dragon; 3: the last panel; 4: leaving
    rt::AudioClipPtr m_DragonRoar;
    rt::AudioClipPtr m_DragonGrowl;
    rt::AudioClipPtr m_DragonMusic;

    static constexpr float kRoarToDragon = 1.f;
    static constexpr float kDragonToGrowl = 3.f;
    static constexpr float kGrowlToText = 2.f;

    void ShowNextText() override;

private:
    rt::Co PlayAnimation();
    rt::Co SwitchState();
    void PlayOnce(const rt::AudioClipPtr& clip);
};
