// Pressing on through the dragon's cutscene.
#include "story/ThirdCutsceneContinue.h"

#include "runtime/scene/TypeRegistry.h"
#include "story/ThirdCutsceneManager.h"

namespace {
// Registers the continue button with its manager link and click handler, so that scene data can
// name them; the click behaviour itself is inherited from CutsceneContinueOf.
const bool registered = rt::RegisterComponent<ThirdCutsceneContinue>("ThirdCutsceneContinue")
                            .Field("m_Manager", &ThirdCutsceneContinue::m_Manager)
                            .Method("OnClick", &ThirdCutsceneContinue::OnClick)
                            .Done();
}
