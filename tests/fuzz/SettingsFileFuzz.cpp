// The settings file on any bytes: its text values, or defaults with an error line, never a crash.
#include "FuzzFolder.h"
#include "runtime/log/Log.h"
#include "runtime/platform/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rt::Log::SetQuiet(true);
    rt::Settings::Load(fuzz::WriteFile("settings.json", data, size));
    for (const char* key : {"achievement_dragon_slayer", "server_url", "", "a"}) rt::Settings::Get(key, "default");
    return 0;
}
