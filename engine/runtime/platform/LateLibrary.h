// A shared library opened when first needed rather than with the program: what the first frame
// has no use for (the network) then costs nothing before it.
#pragma once

#include <string>

namespace rt {

class LateLibrary {
public:
    // Opens `soname` now (once per process; it stays open). A library that cannot be opened gives
    // no symbols, and error() says why.
    explicit LateLibrary(const char* soname);

    // The function `symbol` of the library as type F (decltype of the function as declared by
    // the library's header), or nullptr with error() set.
    template <class F>
    F* Get(const char* symbol) {
        return reinterpret_cast<F*>(Find(symbol));
    }
    bool ok() const { return handle_ != nullptr && error_.empty(); }
    const std::string& error() const { return error_; }

private:
    void* Find(const char* symbol);
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace rt
