// Opening an address with the device's handler for addresses (the web browser), never through a
// shell. Only http and https addresses are opened, and a caller may allow one scheme of its own
// (an app store's). Tests put a recorder in the handler's place; the setting "open_urls" set to
// "off" keeps the device's handler shut.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rt::Url {

// Whether `url` is an address to hand to the device: `scheme`: followed by at least one character,
// of at most 2048 bytes, with no blank or control character. For http and https, "//" and a host.
bool IsOpenable(std::string_view url, std::string_view scheme);
bool IsWebAddress(std::string_view url);

// Opens `url` when it is a web address, or one of `extraScheme` when that is given; otherwise logs
// why not (naming `caller`) and opens nothing. Whether the handler took it.
bool Open(std::string_view url, std::string_view caller, std::string_view extraScheme = {});

// What receives the addresses Open lets through, in this engine's run (the device's handler when
// none is set). Returns whether the address was taken.
using Handler = std::function<bool(const std::string&)>;
void SetHandler(Handler handler);

}  // namespace rt::Url
