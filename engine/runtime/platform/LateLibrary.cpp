// Opening libraries on first use.
#include "runtime/platform/LateLibrary.h"

#include <dlfcn.h>

namespace rt {

LateLibrary::LateLibrary(const char* soname) {
    // Never closed: its functions may be running on a worker thread until the process ends.
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = std::string(soname) + " cannot be opened (" + (why ? why : "no reason given") + ")";
    }
}

void* LateLibrary::Find(const char* symbol) {
    if (!handle_) return nullptr;
    void* f = dlsym(handle_, symbol);
    if (!f && error_.empty()) error_ = std::string("the library has no ") + symbol;
    return f;
}

}  // namespace rt
