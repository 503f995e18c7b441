// Opening and leaving screens.
#include "core/SceneLink.h"

#include "core/Fade.h"
#include "runtime/data/ContentPath.h"
#include "runtime/data/TemplateStore.h"
#include "runtime/log/Log.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Moves between screens in two ways: Open and Back change the scene through Go, while Overlay
// shows a panel inside the current one. The scene to return to is static, so a link in the newly
// opened scene can read what the previous scene's link stored.
const bool registered = rt::RegisterComponent<SceneLink>("SceneLink")
                            .Field("fallback", &SceneLink::fallback)
                            .Field("overlayParent", &SceneLink::overlayParent)
                            .Method("Open", &SceneLink::Open)
                            .Method("Back", &SceneLink::Back)
                            .Method("Overlay", &SceneLink::Overlay)
                            .Done();
}

void SceneLink::Go(const std::string& scene) {
    if (Fade* fade = Fade::Instance()) fade->LoadLevel(scene);
    else rt::Engine::Get().LoadScene(scene);
}

void SceneLink::Open(std::string scene) {
    // Taken before Go, while the scene being left is still the active one.
    returnTo_ = rt::Engine::Get().activeSceneName();
    Go(scene);
}

void SceneLink::Back() {
    if (closesOverlay_) {
        gameObject().SetActive(false);
        return;
    }
    // The fallback also serves when the remembered scene is the current one, where going back
    // would only reload it.
    Go(returnTo_.empty() || returnTo_ == rt::Engine::Get().activeSceneName() ? fallback : returnTo_);
}

void SceneLink::Overlay(std::string panelTemplate) {
    rt::GameObject* parent = overlayParent ? overlayParent.get() : &gameObject();
    if (rt::Transform* shown = parent->transform().Find(panelTemplate)) {
        shown->gameObject().SetActive(true);
        return;
    }
    std::string error;
    const rt::GameObject* prototype = rt::TemplateStore::Instance().Get(rt::ContentPath::DefaultDir(), panelTemplate, error);
    if (!prototype) {
        rt::Log::Error("SceneLink on '" + gameObject().name + "': no panel '" + panelTemplate + "': " + error);
        return;
    }
    rt::GameObject* panel = rt::Instantiate(*prototype, &parent->transform(), false);
    // Find looks the panel up by this name, so a second Overlay call reactivates it instead of
    // building another.
    panel->name = panelTemplate;
    if (auto* link = panel->GetComponent<SceneLink>()) link->closesOverlay_ = true;
}
