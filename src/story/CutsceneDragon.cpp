// The flip-book dragon.
#include "story/CutsceneDragon.h"

#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"

namespace {
// Plays the pictures in an endless loop. Update gathers time and starts DragonAnimation, which
// swaps one picture for the next; m_CanChangeSprite stays false during a swap so that no second
// one starts over it.
const bool registered = rt::RegisterComponent<CutsceneDragon>("CutsceneDragon")
                            .Field("m_Sprites", &CutsceneDragon::m_Sprites)
                            .Field("m_AnimationSpeed", &CutsceneDragon::m_AnimationSpeed)
                            .Done();
}

void CutsceneDragon::ShowFrame(int frame, bool shown) {
    if (frame < 0 || frame >= static_cast<int>(m_Sprites.size())) return;
    if (const auto& picture = m_Sprites[static_cast<size_t>(frame)]) picture->SetActive(shown);
}

void CutsceneDragon::Start() {
    m_CanChangeSprite = true;
    for (int i = 0; i < static_cast<int>(m_Sprites.size()); ++i) ShowFrame(i, false);
    ShowFrame(m_CurrentFrame, true);
}

void CutsceneDragon::Update() {
    m_Timer += rt::Time::deltaTime();
    if (m_Timer >= m_AnimationSpeed && m_CanChangeSprite && !m_Sprites.empty()) StartSequence(DragonAnimation());
}

rt::Co CutsceneDragon::DragonAnimation() {
    m_CanChangeSprite = false;
    m_PreviousFrame = m_CurrentFrame;
    // Wraps around: with three pictures, frame 2 goes to (2 + 1) % 3 = 0. Update has already ruled
    // out an empty list, which would mean dividing by zero.
    m_CurrentFrame = (m_CurrentFrame + 1) % static_cast<int>(m_Sprites.size());
    ShowFrame(m_CurrentFrame, true);
    auto overlap = rt::WaitSeconds(kOverlap);
    co_await overlap;
    // A book of one picture keeps it.
    if (m_PreviousFrame != m_CurrentFrame) ShowFrame(m_PreviousFrame, false);
    m_CanChangeSprite = true;
    // The timer restarts after the overlap, so by default a picture comes about every 0.1 + 0.04
    // seconds.
    m_Timer = 0.f;
}
