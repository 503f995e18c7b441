// Pressing on through a cutscene.
#include "story/CutsceneContinue.h"

#include "runtime/scene/TypeRegistry.h"
#include "story/CutsceneManager.h"

namespace {
// Registers the button with m_Manager alone; the reference to the manager component is not
// registered, because Start derives it from that object.
const bool registered = rt::RegisterComponent<CutsceneContinue>("CutsceneContinue")
                            .Field("m_Manager", &CutsceneContinue::m_Manager)
                            .Method("OnClick", &CutsceneContinue::OnClick)
                            .Done();
}
