// Address checks and SDL's URL handler.
#include "runtime/net/Url.h"

#include "runtime/log/Log.h"
#include "runtime/platform/Settings.h"
#include "runtime/scene/Engine.h"

#include <SDL.h>

#include <cctype>

namespace rt::Url {
namespace {

// Checks an address by its text and passes it on if it is a web address or has the one extra
// scheme the caller allows. Open does the checking, then calls the handler set for this engine's
// run, or SDL when none is set; a refused address reaches neither.
constexpr size_t kMaxLength = 2048;

struct State {
    Handler handler;
};

State& S() { return Engine::Get().ModuleState<State>(); }

bool SchemeIs(std::string_view url, std::string_view scheme) {
    if (scheme.empty() || url.size() <= scheme.size() || url[scheme.size()] != ':') return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != std::tolower(static_cast<unsigned char>(scheme[i])))
            return false;
    return true;
}

bool DeviceHandler(const std::string& url) {
    // Test runs say "off", so that no browser opens on a machine that runs them.
    if (Settings::Get("open_urls") == "off") {
        Log::Info("Not opening an address: the setting open_urls is off");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Error(std::string("The device could not open an address: ") + SDL_GetError());
    return false;
}

}  // namespace

bool IsOpenable(std::string_view url, std::string_view scheme) {
    if (url.size() > kMaxLength || !SchemeIs(url, scheme)) return false;
    // The cast keeps bytes from 0x80 up from turning negative and being refused as control
    // characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    const std::string_view rest = url.substr(scheme.size() + 1);
    if (rest.empty()) return false;
    const bool web = SchemeIs(url, "http") || SchemeIs(url, "https");
    if (!web) return true;
    if (!rest.starts_with("//")) return false;
    const std::string_view host = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    return !host.empty();
}

bool IsWebAddress(std::string_view url) { return IsOpenable(url, "https") || IsOpenable(url, "http"); }

bool Open(std::string_view url, std::string_view caller, std::string_view extraScheme) {
    if (!IsWebAddress(url) && !(!extraScheme.empty() && IsOpenable(url, extraScheme))) {
        // Quotes at most 200 bytes, so an overlong address does not flood the log.
        Log::Error(std::string(caller) + ": not opening \"" + std::string(url.substr(0, 200)) +
                   "\": only http and https addresses" + (extraScheme.empty() ? "" : " and " + std::string(extraScheme) + ":") +
                   " are opened");
        return false;
    }
    State& state = S();
    const std::string address(url);
    return state.handler ? state.handler(address) : DeviceHandler(address);
}

void SetHandler(Handler handler) { S().handler = std::move(handler); }

}  // namespace rt::Url
