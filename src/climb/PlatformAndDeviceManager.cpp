// Platform-specific buttons.
#include "climb/PlatformAndDeviceManager.h"

#include "runtime/platform/Platform.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Reads the running platform once at Start and switches the leaderboard icons and the Facebook
// button on or off to match.
const bool registered = rt::RegisterComponent<PlatformAndDeviceManager>("PlatformAndDeviceManager")
                            .Field("m_IOSLeaderboardIcon", &PlatformAndDeviceManager::m_IOSLeaderboardIcon)
                            .Field("m_AndroidLeaderboardIcon", &PlatformAndDeviceManager::m_AndroidLeaderboardIcon)
                            .Field("m_FacebookButton", &PlatformAndDeviceManager::m_FacebookButton)
                            .Done();

// An unassigned reference is skipped, so a scene may leave a button out.
void Show(const rt::Ref<rt::GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}
}  // namespace

void PlatformAndDeviceManager::Start() {
    const rt::RuntimePlatform p = rt::Platform::Current();
    m_Platform = static_cast<int>(p);
    // OSX and Windows share the iOS icon; a platform that matches neither this test nor Android
    // gets all three objects hidden.
    const bool ios = p == rt::RuntimePlatform::IPhone || p == rt::RuntimePlatform::OSX ||
                     p == rt::RuntimePlatform::Windows;
    const bool android = p == rt::RuntimePlatform::Android;
    Show(m_IOSLeaderboardIcon, ios);
    Show(m_AndroidLeaderboardIcon, android);
    Show(m_FacebookButton, ios || android);
}
