// Leaving the start-up scene.
#include "levels/NextScene.h"

#include "core/ConstStrings.h"
#include "levels/SceneSwitch.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/TypeRegistry.h"
#include "story/Tutorial.h"

namespace {
// Runs a timed sequence from Start that sets the tutorial flag and then leaves the scene.
const bool registered = rt::RegisterComponent<NextScene>("NextScene").Done();
}

void NextScene::Start() { StartSequence(Delay()); }

rt::Co NextScene::Delay() {
    auto wait = rt::WaitSeconds(kDelay);
    co_await wait;
    // Set before the fade begins, so the flag is ready for the next scene; the key's presence
    // alone counts, not its value.
    Tutorial::m_PlayTutorial = !rt::Prefs::HasKey(ConstStrings::CharacterName);
    FadeToScene("MainMenu", *this);
}
