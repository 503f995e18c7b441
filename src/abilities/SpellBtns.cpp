// Button fades.
#include "abilities/SpellBtns.h"

#include "runtime/log/Log.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"
#include "runtime/ui/RawImage.h"

namespace {
// Fades a button's raw image by changing its alpha once per frame. The two flags make fades
// alternate: a finished fade-out permits a fade-in, and a finished fade-in permits the next
// fade-out.
const bool registered = rt::RegisterComponent<SpellBtns>("SpellBtns").Done();

rt::RawImage* ImageOf(const rt::Ref<rt::GameObject>& button) {
    return button ? button->GetComponent<rt::RawImage>() : nullptr;
}
}  // namespace

void SpellBtns::FadeOut(rt::GameObject* button) {
    if (!m_CanFadeOut) return;
    m_Button = button;
    // Cleared before the sequence starts, so a second call during the fade is ignored.
    m_CanFadeOut = false;
    StartSequence(FadeSequence(true));
}

void SpellBtns::FadeIn(rt::GameObject* button) {
    if (!m_CanFadeIn) return;
    m_Button = button;
    StartSequence(FadeSequence(false));
}

rt::Co SpellBtns::FadeSequence(bool out) {
    rt::RawImage* image = ImageOf(m_Button);
    if (!image) {
        rt::Log::Error("SpellBtns on '" + gameObject().name + "': the button to fade has no raw image");
        co_return;
    }
    m_OriginalColor = image->color;
    float a = m_OriginalColor.a;
    // The last step may overshoot a little, below 0.01 or above 1.
    while (out ? a > 0.01f : a < 1.f) {
        // With m_Rate at 2, a full fade takes about half a second.
        a += (out ? -1.f : 1.f) * rt::Time::deltaTime() * m_Rate;
        // The image is looked up again after each wait; if it has gone, the count still runs on
        // and the flags are set.
        if (rt::RawImage* shown = ImageOf(m_Button)) shown->color = {m_OriginalColor.r, m_OriginalColor.g, m_OriginalColor.b, a};
        auto next = rt::NextFrame();
        co_await next;
    }
    m_CanFadeIn = out;
    if (!out) m_CanFadeOut = true;
}
