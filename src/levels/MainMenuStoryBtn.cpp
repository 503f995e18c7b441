// The story button's routes.
#include "levels/MainMenuStoryBtn.h"

#include "core/ConstStrings.h"
#include "levels/SceneSwitch.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/TypeRegistry.h"
#include "story/Tutorial.h"

namespace {
// Activate checks for a stored character name first, so a new player reaches character creation
// even during the tutorial; with a name stored and the tutorial on, a click does nothing.
const bool registered =
    rt::RegisterComponent<MainMenuStoryBtn>("MainMenuStoryBtn").Method("Activate", &MainMenuStoryBtn::Activate).Done();
}

void MainMenuStoryBtn::Activate() {
    if (!rt::Prefs::HasKey(ConstStrings::CharacterName))
        FadeToScene("CharacterCreation", *this);
    else if (!Tutorial::m_PlayTutorial)
        FadeToScene("StoryMenu", *this);
}
