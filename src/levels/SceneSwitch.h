// Switching scenes the way the menus and level ends do: through the scene's fade, or at once
// (with a log line naming the caller) in a scene that has none.
#pragma once

#include <string>

namespace rt {
class Component;
}

void FadeToScene(const std::string& scene, const rt::Component& caller);
