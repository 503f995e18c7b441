// Frame rate and screen sleep set-up.
#include "debug/mobileDeviceSettings.h"

#include "runtime/platform/Screen.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Start makes two global screen settings, a target of 60 frames per second and no sleep timeout;
// nothing here restores them.
const bool registered = rt::RegisterComponent<mobileDeviceSettings>("mobileDeviceSettings").Done();
}  // namespace

void mobileDeviceSettings::Start() {
    rt::Screen::SetTargetFrameRate(60);
    rt::Screen::SetSleepTimeout(rt::SleepTimeout::NeverSleep);
}
