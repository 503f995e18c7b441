// Going to the loading screen.
#include "levels/LoadLoadingOnClick.h"

#include "levels/Loading.h"
#include "levels/SceneSwitch.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// A click stores levelToLoad as the shared destination, then fades to the "Loading" scene. The
// store comes first because that screen's components read the destination in their Start.
const bool registered = rt::RegisterComponent<LoadLoadingOnClick>("LoadLoadingOnClick")
                            .Field("levelToLoad", &LoadLoadingOnClick::levelToLoad)
                            .Method("OnClick", &LoadLoadingOnClick::OnClick)
                            .Done();
}

void LoadLoadingOnClick::OnClick() {
    Loading::m_DestinationLevel = levelToLoad;
    FadeToScene("Loading", *this);
}
