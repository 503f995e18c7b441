// A drawn dragon brought to life like a flip-book: its pictures are shown one after another, each
// new one laid over the last for a moment before the last goes, so that no gap shows between them.
#pragma once

#include <vector>

#include "runtime/scene/Component.h"

class CutsceneDragon : public rt::Component {
public:
    std::vector<rt::Ref<rt::GameObject>> m_Sprites;  // one object a picture
    float m_AnimationSpeed = 0.1f;                   // seconds between pictures
    float m_Timer = 0.f;
    int m_CurrentFrame = 0;
    int m_PreviousFrame = 0;
    bool m_CanChangeSprite = false;

    // How long the new picture and the old one show together.
    static constexpr float kOverlap = 0.04f;

    void Start() override;
    void Update() override;

private:
    rt::Co DragonAnimation();
    void ShowFrame(int frame, bool shown);
};
