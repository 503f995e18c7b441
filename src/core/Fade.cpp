// Fades and faded scene switches.
#include "core/Fade.h"

#include <algorithm>
#include <cmath>

#include "climb/PauseButton.h"
#include "core/MusicManager.h"
#include "runtime/log/Log.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"
#include "runtime/ui/Gui.h"

namespace {
const bool registered = rt::RegisterComponent<Fade>("Fade")
                            .Field("DoFadeIn", &Fade::DoFadeIn)
                            .Field("FadeTime", &Fade::FadeTime)
                            .Method("LoadLevel", static_cast<void (Fade::*)(std::string)>(&Fade::LoadLevel))
                            .Done();

// The fade's step for this frame: the frame's delta, or during a pause the delta recorded as it
// began. A pause recorded while time already stood (PrevDelta 0) would never finish the fade, so
// real time stands in for it then.
float FadeStep() {
    if (rt::Time::timeScale() != 0.f) return rt::Time::deltaTime();
    if (PauseButton::PrevDelta > 0.f) return PauseButton::PrevDelta;
    return rt::Time::unscaledDeltaTime();
}
}  // namespace

Fade::Fade(const Fade& other) : Component(other), DoFadeIn(other.DoFadeIn), FadeTime(other.FadeTime) {}

void Fade::Awake() {
    if (!mInstance) mInstance = this;
}

void Fade::Start() {
    background = std::make_shared<rt::Texture>();
    background->name = "FadeOverlay";
    background->width = background->height = 1;
    background->rgba.assign(4, 0);
    background->filter = rt::Texture::Filter::Nearest;
    if (DoFadeIn) StartSequence(DoFade(true));
}

void Fade::OnGUI() {
    if (!background) return;
    const int previous = rt::Gui::depth();
    rt::Gui::SetDepth(-1);
    rt::Gui::DrawTexture(
        {0.f, 0.f, static_cast<float>(rt::Screen::width()), static_cast<float>(rt::Screen::height())},
        background);
    rt::Gui::SetDepth(previous);
}

void Fade::SetColour(float alpha) {
    if (!background) return;
    const auto a = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.f, 1.f) * 255.f));
    if (background->rgba[3] == a) return;
    background->rgba = {0, 0, 0, a};
    background->MarkChanged();
}

rt::Co Fade::DoFade(bool fadeIn) { return RunFade(fadeIn, ++fadeGeneration_); }

rt::Co Fade::RunFade(bool fadeIn, unsigned generation) {
    // The music follows the screen: silent by the time it is black, back as it clears.
    if (MusicManager* music = MusicManager::Instance())
        music->FadeMusic(fadeIn ? 1.f : 0.f, fadeIn ? FadeTime : std::min(FadeTime, 1.f));
    float t = FadeTime;
    while (t > 0.f) {
        if (generation != fadeGeneration_) co_return;
        // The factor is in seconds, not a share of FadeTime.
        const float factor = std::clamp(fadeIn ? t : FadeTime - t, 0.f, 1.f);
        t -= FadeStep();
        SetColour(factor);
        auto next = rt::NextFrame();
        co_await next;
    }
    if (generation != fadeGeneration_) co_return;
    SetColour(fadeIn ? 0.f : 1.f);
}

void Fade::LoadLevel(std::string level) { StartSequence(DoFadeAndLoad(std::move(level))); }
void Fade::LoadLevel(int level) { StartSequence(DoFadeAndLoad(level)); }

rt::Co Fade::DoFadeAndLoad(std::string level) {
    const unsigned generation = ++fadeGeneration_;
    auto fade = RunFade(false, generation);
    co_await fade;
    if (generation != fadeGeneration_) co_return;
    rt::Engine::Get().LoadScene(level);
    auto back = ComeBackIfNotLoaded("'" + level + "'", generation);
    co_await back;
}

rt::Co Fade::DoFadeAndLoad(int level) {
    const unsigned generation = ++fadeGeneration_;
    auto fade = RunFade(false, generation);
    co_await fade;
    if (generation != fadeGeneration_) co_return;
    rt::Engine::Get().LoadScene(level);
    auto back = ComeBackIfNotLoaded("number " + std::to_string(level), generation);
    co_await back;
}

rt::Co Fade::ComeBackIfNotLoaded(std::string scene, unsigned generation) {
    // A scene that loads replaces this one at the end of the frame, and this fade with it; one that
    // could not be prepared leaves the running scene, which comes back out of the black.
    auto next = rt::NextFrame();
    co_await next;
    if (generation != fadeGeneration_) co_return;
    rt::Log::Error("Fade on '" + gameObject().name + "': scene " + scene + " was not loaded; staying in " +
                   rt::Engine::Get().activeSceneName());
    auto fadeIn = RunFade(true, ++fadeGeneration_);
    co_await fadeIn;
}
