// The one summary line a run ends with, for scripts: "scene=NAME frames=N outcome=WORD key=value...".
// Game code adds its own figures (the autopilot's best height, say); they are the engine's run's.
#pragma once

#include <string>
#include <string_view>

namespace rt {

class RunReport {
public:
    static void Set(std::string_view key, std::string_view value);
    static void SetOutcome(std::string_view outcome);
    static const std::string& outcome();
    // "scene=... frames=... outcome=..." followed by the extra figures in the order first set.
    static std::string Line(std::string_view scene, long long frames);
};

}  // namespace rt
