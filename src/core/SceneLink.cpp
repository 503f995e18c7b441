// Opening and leaving screens.
#include "core/SceneLink.h"

#include "core/Fade.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
const bool registered = rt::RegisterComponent<SceneLink>("SceneLink")
                            .Field("fallback", &SceneLink::fallback)
                            .Method("Open", &SceneLink::Open)
                            .Method("Back", &SceneLink::Back)
                            .Method("Show", &SceneLink::Show)
                            .Method("Hide", &SceneLink::Hide)
                            .Done();
}

void SceneLink::Go(const std::string& scene) {
    if (Fade* fade = Fade::Instance()) fade->LoadLevel(scene);
    else rt::Engine::Get().LoadScene(scene);
}

void SceneLink::Open(std::string scene) {
    returnTo_ = rt::Engine::Get().activeSceneName();
    Go(scene);
}

void SceneLink::Back() { Go(returnTo_.empty() || returnTo_ == rt::Engine::Get().activeSceneName() ? fallback : returnTo_); }

void SceneLink::Show(rt::GameObject* panel) {
    if (panel) panel->SetActive(true);
}

void SceneLink::Hide(rt::GameObject* panel) {
    if (panel) panel->SetActive(false);
}
