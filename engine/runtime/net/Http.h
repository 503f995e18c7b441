// Form posts over HTTPS on worker threads, and the device's network reachability. A request never
// blocks the caller: it runs on a thread of its own and a main-thread sequence waits for IsDone().
//
//   auto request = rt::Http::PostForm("https://host/path", {{"did", "0"}, {"version", "1.4"}});
//   auto wait = rt::WaitUntil([request] { return request->IsDone(); });
//   co_await wait;
//   if (request->Reply().ok) ...
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

struct HttpReply {
    bool ok = false;     // a 2xx reply arrived whole, within the limits
    long status = 0;     // the HTTP status, 0 when none arrived
    std::string body;    // the reply, at most Limits::maxReplyBytes
    std::string error;   // why it failed, for the log; empty when ok
};

// One request, shared by the worker that fills it and the caller that reads it.
class HttpRequest {
public:
    // Whether the reply is final (acquire: what the worker wrote is visible after this is true).
    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    // The outcome; read it only once IsDone().
    const HttpReply& Reply() const { return reply_; }

private:
    friend struct HttpWorker;
    HttpReply reply_;
    std::atomic<bool> done_{false};
    std::atomic<bool> cancelled_{false};
};

namespace Http {

using Form = std::vector<std::pair<std::string, std::string>>;

struct Limits {
    std::size_t maxReplyBytes = 64 * 1024;  // a longer reply is cut off and counts as an error
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;            // for the whole exchange, however slowly it trickles
    // Trust anchors in PEM; empty for the system's. Starts as the setting "http_ca_file".
    std::string caFile;
};

// The limits of requests started from now on in this engine's run.
Limits GetLimits();
void SetLimits(const Limits& limits);

// The form in order, each name and value percent-encoded: application/x-www-form-urlencoded.
std::string EncodeForm(const Form& form);

// Posts `form` to `url` on a worker thread and returns at once. Only https addresses are asked;
// certificates and host names are verified, redirects are not followed. A refused address gives a
// request that is already done with its error.
std::shared_ptr<const HttpRequest> PostForm(std::string url, const Form& form);

// Requests started in this engine's run (a refused address counts too).
int RequestsStarted();

// Whether the device has a network beyond itself: an interface that is up and not the loopback.
// The setting "network" set to "off" says no; tests force either answer with the override.
bool IsReachable();
void OverrideReachable(std::optional<bool> reachable);

}  // namespace Http
}  // namespace rt
