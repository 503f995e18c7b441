// Faded scene switches.
#include "levels/SceneSwitch.h"

#include "core/Fade.h"
#include "runtime/log/Log.h"
#include "runtime/scene/Engine.h"

// Hands the scene's name to the Fade when there is one; otherwise it loads the scene directly
// through the engine, so the switch is requested either way.
void FadeToScene(const std::string& scene, const rt::Component& caller) {
    if (Fade* fade = Fade::Instance()) {
        fade->LoadLevel(scene);
        return;
    }
    rt::Log::Error("'" + caller.gameObject().name + "': no Fade in the scene; loading " + scene + " without one");
    rt::Engine::Get().LoadScene(scene);
}
