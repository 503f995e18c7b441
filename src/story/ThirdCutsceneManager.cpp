// The dragon's first appearance.
#include "story/ThirdCutsceneManager.h"

#include "core/MusicManager.h"
#include "runtime/anim/Animation.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/log/Log.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Steps the dragon's cutscene through m_State. ShowNextText moves it on by one for each accepted
// press: the second panel, then the dragon, and finally leaving. The dragon step hides the texts
// and starts PlayAnimation, which times roar, animation, music and growl and then starts
// SwitchState; that brings the texts back and sets the state from which the next press leaves.
const bool registered = rt::RegisterComponent<ThirdCutsceneManager>("ThirdCutsceneManager")
                            .Base<CutsceneManager>()
                            .Field("m_Dragon", &ThirdCutsceneManager::m_Dragon)
                            .Field("m_DragonRoar", &ThirdCutsceneManager::m_DragonRoar)
                            .Field("m_DragonGrowl", &ThirdCutsceneManager::m_DragonGrowl)
                            .Field("m_DragonMusic", &ThirdCutsceneManager::m_DragonMusic)
                            .Done();
}

void ThirdCutsceneManager::ShowNextText() {
    // A press counts only once m_PopUpCount has reached a non-zero m_Counter: with 2 against 3 it
    // does nothing.
    if (m_Counter == 0 || m_PopUpCount < m_Counter) return;
    ++m_State;
    switch (m_State) {
        case 1:
            ShowPanel(0, false);
            ShowPanel(1, true);
            break;
        case 2:
            StartSequence(PlayAnimation());
            // The button goes with the texts, so the dragon's entrance cannot be skipped.
            if (m_TextParent) m_TextParent->SetActive(false);
            break;
        case 4: Leave(); break;
        default: break;
    }
}

void ThirdCutsceneManager::PlayOnce(const rt::AudioClipPtr& clip) {
    auto* source = GetComponent<rt::AudioSource>();
    if (!source) {
        rt::Log::Error("ThirdCutsceneManager on '" + gameObject().name + "': no audio source for the dragon's voice");
        return;
    }
    if (clip) source->PlayOneShot(clip, 1.f);
}

rt::Co ThirdCutsceneManager::PlayAnimation() {
    PlayOnce(m_DragonRoar);
    auto roar = rt::WaitSeconds(kRoarToDragon);
    co_await roar;
    if (auto* anim = m_Dragon ? m_Dragon->GetComponent<rt::Animation>() : nullptr)
        anim->Play();
    else
        rt::Log::Error("ThirdCutsceneManager on '" + gameObject().name + "': m_Dragon has no animation");
    if (MusicManager* music = MusicManager::Instance()) music->PlayNewMusic(m_DragonMusic);
    auto appear = rt::WaitSeconds(kDragonToGrowl);
    co_await appear;
    PlayOnce(m_DragonGrowl);
    StartSequence(SwitchState());
}

rt::Co ThirdCutsceneManager::SwitchState() {
    // The texts return 6 seconds after the roar: 1 up to the dragon, 3 up to the growl and 2 here.
    auto wait = rt::WaitSeconds(kGrowlToText);
    co_await wait;
    if (m_TextParent) m_TextParent->SetActive(true);
    ShowOnlyPanel(2);
    // The press that began the entrance left the state at 2. Setting 3 here lets the next press
    // raise it to 4, which leaves.
    m_State = 3;
}
