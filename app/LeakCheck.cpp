// Leak checking of sanitizer builds: the graphics driver's own allocations at unload are not ours.
#include "LeakCheck.h"

#ifdef QUENDRAL_LEAK_CHECKED
#include <dlfcn.h>
#include <link.h>

#include <string_view>
#include <vector>

// LeakSanitizer reads these at start-up, before any option from the environment.
extern "C" const char* __lsan_default_suppressions() { return "leak:_dri.so\n"; }

void KeepGraphicsDriverLoaded() {
    // Unloaded, the driver's frames cannot be named, so no suppression could match them: it stays
    // loaded to the end of the process.
    std::vector<std::string_view> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.ends_with("_dri.so")) static_cast<std::vector<std::string_view>*>(out)->push_back(name);
            return 0;
        },
        &drivers);
    for (std::string_view name : drivers) dlopen(name.data(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#else
void KeepGraphicsDriverLoaded() {}
#endif
