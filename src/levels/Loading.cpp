// The loading screen's shared destination.
#include "levels/Loading.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
// Holds the two shared values; Start resets the destination to the main menu and leaves
// m_ReturnToStory alone.
const bool registered = rt::RegisterComponent<Loading>("Loading").Done();
}

std::string Loading::m_DestinationLevel;
bool Loading::m_ReturnToStory = false;

void Loading::Start() { m_DestinationLevel = "MainMenu"; }
