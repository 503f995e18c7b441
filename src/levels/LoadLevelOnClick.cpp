// Loading a scene from a button.
#include "levels/LoadLevelOnClick.h"

#include "levels/SceneSwitch.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Registers OnClick by name for the scene's button; a click hands the configured sceneName
// unchanged to FadeToScene, with this component as the second argument.
const bool registered = rt::RegisterComponent<LoadLevelOnClick>("LoadLevelOnClick")
                            .Field("sceneName", &LoadLevelOnClick::sceneName)
                            .Method("OnClick", &LoadLevelOnClick::OnClick)
                            .Done();
}

void LoadLevelOnClick::OnClick() { FadeToScene(sceneName, *this); }
