// Leaving the shop.
#include "economy/ShopBackBtn.h"

#include <string>

#include "core/Fade.h"
#include "levels/Loading.h"
#include "runtime/log/Log.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Picks the scene to return to from the flag Loading::m_ReturnToStory and leaves through Fade
// where there is one.
const bool registered =
    rt::RegisterComponent<ShopBackBtn>("ShopBackBtn").Method("OnClick", &ShopBackBtn::OnClick).Done();
}

void ShopBackBtn::OnClick() {
    const std::string destination = Loading::m_ReturnToStory ? "StoryMenu" : "MainMenu";
    // The return keeps the direct load below from running as well; that load is the fallback for a
    // scene without a Fade.
    if (Fade* fade = Fade::Instance()) {
        fade->LoadLevel(destination);
        return;
    }
    rt::Log::Error("ShopBackBtn on '" + gameObject().name + "': no Fade; loading " + destination + " without one");
    rt::Engine::Get().LoadScene(destination);
}
