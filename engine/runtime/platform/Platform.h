// Which platform the game runs on, with the numeric codes the game reports, and an override
// (so phone controls can be tried on a desktop). The override and the developer mode hold for
// the running engine's run.
#pragma once

#include <optional>
#include <string_view>

namespace rt {

enum class RuntimePlatform : int {
    OSX = 1,
    Windows = 2,
    IPhone = 8,
    Android = 11,
    Linux = 13,
};

class Platform {
public:
    static RuntimePlatform Current();
    static bool IsMobile() { return Current() == RuntimePlatform::Android || Current() == RuntimePlatform::IPhone; }
    static int Code() { return static_cast<int>(Current()); }
    // Whether this binary was built for a phone (whatever platform it pretends to be).
    static constexpr bool IsMobileBuild() {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
        return true;
#else
        return false;
#endif
    }
    // Pretend to be another platform (the command line's --platform); nullopt restores the real one.
    static void Override(std::optional<RuntimePlatform> platform);
    // Developer-only actions (keys that fake or erase progress) act only when this is on (--debug).
    static bool DeveloperMode();
    static void SetDeveloperMode(bool on);
    // "android", "ios", "desktop" (the host), "linux", "windows", "macos".
    static std::optional<RuntimePlatform> Parse(std::string_view name);
};

}  // namespace rt
