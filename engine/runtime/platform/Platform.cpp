// Platform identification.
#include "runtime/platform/Platform.h"

#include "runtime/scene/Engine.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace rt {
namespace {

// Picks the platform at compile time, and lets a run pretend to be another one. Current() answers
// with the override if there is one, else with this host value; the override and the developer
// mode live in the engine's module state, so they need a running engine.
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

// What this run pretends: set from the command line, kept by the engine.
struct InForce {
    std::optional<RuntimePlatform> override;
    bool developerMode = false;
};

InForce& S() { return Engine::Get().ModuleState<InForce>(); }

}  // namespace

RuntimePlatform Platform::Current() { return S().override.value_or(Host()); }
void Platform::Override(std::optional<RuntimePlatform> platform) { S().override = platform; }
bool Platform::DeveloperMode() { return S().developerMode; }
void Platform::SetDeveloperMode(bool on) { S().developerMode = on; }

// Names match exactly, in lower case; anything else gives nullopt, which Override would take as a
// return to the host.
std::optional<RuntimePlatform> Platform::Parse(std::string_view name) {
    if (name == "android") return RuntimePlatform::Android;
    if (name == "ios" || name == "iphone") return RuntimePlatform::IPhone;
    // Host() rather than Current(), so an override already in force does not change the answer.
    if (name == "desktop") return Host();
    if (name == "linux") return RuntimePlatform::Linux;
    if (name == "windows") return RuntimePlatform::Windows;
    if (name == "macos" || name == "osx") return RuntimePlatform::OSX;
    return std::nullopt;
}

}  // namespace rt
