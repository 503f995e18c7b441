// Platform identification.
#include "runtime/platform/Platform.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace rt {
namespace {

constexpr RuntimePlatform Host() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return RuntimePlatform::IPhone;
#else
    return RuntimePlatform::OSX;
#endif
#elif defined(_WIN32)
    return RuntimePlatform::Windows;
#else
    return RuntimePlatform::Linux;
#endif
}

std::optional<RuntimePlatform> g_override;
bool g_developerMode = false;

}  // namespace

RuntimePlatform Platform::Current() { return g_override.value_or(Host()); }
void Platform::Override(std::optional<RuntimePlatform> platform) { g_override = platform; }
bool Platform::DeveloperMode() { return g_developerMode; }
void Platform::SetDeveloperMode(bool on) { g_developerMode = on; }

std::optional<RuntimePlatform> Platform::Parse(std::string_view name) {
    if (name == "android") return RuntimePlatform::Android;
    if (name == "ios" || name == "iphone") return RuntimePlatform::IPhone;
    if (name == "desktop") return Host();
    if (name == "linux") return RuntimePlatform::Linux;
    if (name == "windows") return RuntimePlatform::Windows;
    if (name == "macos" || name == "osx") return RuntimePlatform::OSX;
    return std::nullopt;
}

}  // namespace rt
