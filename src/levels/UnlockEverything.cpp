// Unlocking everything, for developers.
#include "levels/UnlockEverything.h"

#include "core/Audio2DManager.h"
#include "economy/Bank.h"
#include "levels/LevelFlags.h"
#include "runtime/log/Log.h"
#include "runtime/platform/Platform.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Gives a developer a fixed wallet sum, all the levels and a completed story in one click. Start
// hides the object outside developer mode, and OnClick tests the mode again because it is
// registered by name.
const bool registered =
    rt::RegisterComponent<UnlockEverything>("UnlockEverything").Method("OnClick", &UnlockEverything::OnClick).Done();
}

void UnlockEverything::Start() {
    if (!rt::Platform::DeveloperMode()) gameObject().SetActive(false);
}

void UnlockEverything::OnClick() {
    if (!rt::Platform::DeveloperMode()) {
        rt::Log::Error("UnlockEverything on '" + gameObject().name + "': refused outside developer mode (--debug)");
        Audio2DManager::PlayInvalidSound();
        return;
    }
    Bank::Instance().SetWalletMoney(kWallet);
    // Stops one short of kLevels; the last level is unlocked separately, after the story is
    // completed.
    for (int level = 1; level < LevelFlags::kLevels; ++level) LevelFlags::Unlock(level);
    LevelFlags::CompleteStory();
    LevelFlags::Unlock(LevelFlags::kLevels);
}
