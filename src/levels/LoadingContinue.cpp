// Leaving the loading screen.
#include "levels/LoadingContinue.h"

#include "levels/Loading.h"
#include "levels/SceneSwitch.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Start takes a copy of the shared destination, so later changes to it do not affect this button.
// A click maps the copy through SceneFor and fades there.
const bool registered = rt::RegisterComponent<LoadingContinue>("LoadingContinue")
                            .Method("OnClick", &LoadingContinue::OnClick)
                            .Done();
}

void LoadingContinue::Start() { m_DestinationLevel = Loading::m_DestinationLevel; }

std::string LoadingContinue::SceneFor(const std::string& destination) {
    if (destination == "Level_1") return "World_1";
    if (destination == "Level_5") return "World_2";
    if (destination == "Level_9") return "World_3";
    if (destination == "Level_13") return "World_4";
    // Other names are scene names already: "Level_6" or "Endless" passes unchanged.
    return destination;
}

void LoadingContinue::OnClick() {
    // With no destination set, the click does nothing.
    if (m_DestinationLevel.empty()) return;
    FadeToScene(SceneFor(m_DestinationLevel), *this);
}
