// Story completion.
#include "levels/CompleteStoryMode.h"

#include "levels/LevelFlags.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Start does all the work, so having this component on an object that starts is enough.
const bool registered = rt::RegisterComponent<CompleteStoryMode>("CompleteStoryMode").Done();
}

void CompleteStoryMode::Start() { LevelFlags::CompleteStory(); }
