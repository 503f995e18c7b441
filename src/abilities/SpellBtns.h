// Fades an ability button's raw image out to transparent and back in, touching only the alpha of
// its colour. Open to derived buttons; nothing else calls it.
#pragma once

#include "runtime/scene/Color.h"
#include "runtime/scene/Component.h"

class SpellBtns : public rt::Component {
protected:
    float m_Rate = 5.f;  // alpha per second: a full fade takes 0.2 s
    rt::Color m_OriginalColor;
    rt::Ref<rt::GameObject> m_Button;
    bool m_CanFadeOut = true;
    bool m_CanFadeIn = false;

    // Starts a fade-out of `button` unless one has started and no fade-in has followed.
    void FadeOut(rt::GameObject* button);
    // Starts a fade-in of `button` once a fade-out has finished; allowed again while one runs.
    void FadeIn(rt::GameObject* button);

private:
    // Fades out (to an alpha of 0.01 or less) or in (to 1), then opens the way to the other fade.
    rt::Co FadeSequence(bool out);
};
