// libcurl on worker threads: one easy handle a request, the reply held to its limits.
#include "runtime/net/Http.h"

#include "runtime/log/Log.h"
#include "runtime/platform/LateLibrary.h"
#include "runtime/platform/Settings.h"
#include "runtime/scene/Engine.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <thread>

namespace rt {
namespace {

// libcurl and what it brings (TLS, name lookup) are opened with the first request, not before the
// game's first frame.
struct CurlCalls {
    // The pointers may be called only while `error` is empty; Run checks that before its first
    // call.
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) setopt = nullptr;
    decltype(&curl_easy_perform) perform = nullptr;
    decltype(&curl_easy_getinfo) getinfo = nullptr;
    decltype(&curl_easy_cleanup) cleanup = nullptr;
    decltype(&curl_easy_strerror) describe = nullptr;
    std::string error;  // why there are none
};

// The static is set up once even when several threads arrive together. A failure is kept as well:
// it is logged once, and every later request ends with the same error.
const CurlCalls& Curl() {
    static const CurlCalls calls = [] {
        CurlCalls c;
        LateLibrary lib("libcurl.so.4");
        c.globalInit = lib.Get<decltype(curl_global_init)>("curl_global_init");
        c.easyInit = lib.Get<decltype(curl_easy_init)>("curl_easy_init");
        c.setopt = lib.Get<decltype(curl_easy_setopt)>("curl_easy_setopt");
        c.perform = lib.Get<decltype(curl_easy_perform)>("curl_easy_perform");
        c.getinfo = lib.Get<decltype(curl_easy_getinfo)>("curl_easy_getinfo");
        c.cleanup = lib.Get<decltype(curl_easy_cleanup)>("curl_easy_cleanup");
        c.describe = lib.Get<decltype(curl_easy_strerror)>("curl_easy_strerror");
        if (!lib.ok()) {
            c.error = "the network library is missing: " + lib.error();
            Log::Error("No requests can be made: " + c.error);
        } else {
            // Has to happen before the first easy handle is made.
            c.globalInit(CURL_GLOBAL_DEFAULT);
        }
        return c;
    }();
    return calls;
}

}  // namespace

// Runs one request on its own thread; everything it touches is its own until `done_` is set.
struct HttpWorker {
    // Shared with the caller, so the reply outlives whichever side lets go first.
    std::shared_ptr<HttpRequest> request;
    std::string url;
    std::string body;
    Http::Limits limits;

    // Called by curl for each piece of the body, which is size * count bytes long. With a cap of
    // 65536 and 65000 bytes held, a piece of 1000 would make 66000, so it is turned away whole.
    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<HttpWorker*>(user);
        std::string& out = self->request->reply_.body;
        const size_t n = size * count;
        // A chunked reply announces no length, so the cap is kept here; returning short stops curl.
        if (out.size() + n > self->limits.maxReplyBytes) {
            // Curl reports a short return as a plain write error; this flag lets Run name the real
            // cause.
            self->tooLarge = true;
            return 0;
        }
        out.append(data, n);
        return n;
    }
    // A non-zero return makes curl abort the transfer. Relaxed order is enough, since the flag
    // carries no other data with it.
    static int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<HttpWorker*>(user)->request->cancelled_.load(std::memory_order_relaxed) ? 1 : 0;
    }

    // Makes the whole exchange with one easy handle and blocks its thread until the end. Each path
    // finishes by setting `done_`, through Finish or in the success branch, so a caller waiting on
    // IsDone() is released on failure too.
    void Run() {
        HttpReply& reply = request->reply_;
        // Curl writes into this during perform, so it must outlive the handle; it stays empty when
        // curl has no detail to add.
        char errors[CURL_ERROR_SIZE] = {};
        const CurlCalls& api = Curl();
        CURL* curl = api.error.empty() ? api.easyInit() : nullptr;
        if (!curl) {
            Finish(api.error.empty() ? "cannot start a request" : api.error);
            return;
        }
        api.setopt(curl, CURLOPT_URL, url.c_str());
        // Makes the request a POST. Curl keeps the pointer without copying the text, so `body`
        // must stay unchanged until perform returns.
        api.setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
        api.setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        api.setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
        api.setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        // A redirect therefore arrives as an ordinary reply, and a 302 fails below as "HTTP 302".
        api.setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        api.setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        api.setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!limits.caFile.empty()) api.setopt(curl, CURLOPT_CAINFO, limits.caFile.c_str());
        // Keeps curl from using signals for its timeouts, which would not suit a process with
        // several threads.
        api.setopt(curl, CURLOPT_NOSIGNAL, 1L);
        api.setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
        api.setopt(curl, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
        // Stops a reply whose announced length is already over the cap; Write covers those that
        // announce none.
        api.setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxReplyBytes));
        api.setopt(curl, CURLOPT_WRITEFUNCTION, &HttpWorker::Write);
        api.setopt(curl, CURLOPT_WRITEDATA, this);
        // Progress is not called unless this is 0, and a cancelled request would then run on until
        // its timeout.
        api.setopt(curl, CURLOPT_NOPROGRESS, 0L);
        api.setopt(curl, CURLOPT_XFERINFOFUNCTION, &HttpWorker::Progress);
        api.setopt(curl, CURLOPT_XFERINFODATA, this);
        api.setopt(curl, CURLOPT_ERRORBUFFER, errors);
        const CURLcode code = api.perform(curl);
        // Must be read before cleanup frees the handle; it stays 0 when no reply came.
        api.getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
        api.cleanup(curl);

        // Tested before the general error branch, which would otherwise describe the cut-off as a
        // failed write.
        if (tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            Finish("reply larger than " + std::to_string(limits.maxReplyBytes) + " bytes");
        } else if (code != CURLE_OK) {
            // A cancelled request ends here as well, as a transfer aborted by its callback.
            Finish(std::string(api.describe(code)) + (errors[0] ? std::string(": ") + errors : std::string()));
        } else if (reply.status < 200 || reply.status > 299) {
            Finish("HTTP " + std::to_string(reply.status));
        } else {
            reply.ok = true;
            // The last write to the request: the release pairs with the acquire in IsDone(), so a
            // caller that sees true also sees the finished reply.
            request->done_.store(true, std::memory_order_release);
        }
    }

    // Leaves `status` in place, so after a 404 the caller can still read the number although the
    // body is gone.
    void Finish(std::string error) {
        HttpReply& reply = request->reply_;
        reply.ok = false;
        reply.body.clear();  // a failed exchange hands on nothing of what it got
        reply.error = std::move(error);
        request->done_.store(true, std::memory_order_release);
    }

    static void Cancel(HttpRequest& r) { r.cancelled_.store(true, std::memory_order_relaxed); }
    // For a request that gets no worker thread; `ok` keeps its default of false.
    static void Refuse(HttpRequest& r, std::string error) {
        r.reply_.error = std::move(error);
        r.done_.store(true, std::memory_order_release);
    }

    bool tooLarge = false;
};

namespace {

// The requests of one engine's run. Dropping it cancels what is still running and waits for it,
// which the progress callback makes quick.
struct HttpState {
    Http::Limits limits = [] {
        Http::Limits l;
        l.caFile = Settings::Get("http_ca_file");
        return l;
    }();
    // Empty means the device is asked; a value overrides both the setting and the interfaces.
    std::optional<bool> reachable;
    int started = 0;
    struct Running {
        std::shared_ptr<HttpRequest> request;
        std::thread thread;
    };
    std::vector<Running> running;

    // Cancels all requests before joining the first, so that their endings overlap instead of
    // adding up. The joins are required: destroying a std::thread that is still joinable ends the
    // program.
    ~HttpState() {
        for (Running& r : running) CancelOf(*r.request);
        for (Running& r : running)
            if (r.thread.joinable()) r.thread.join();
    }
    // Joins the threads whose request has ended.
    void Reap() {
        // Setting `done_` is the last thing Run does, so this join hardly waits.
        for (Running& r : running)
            if (r.request->IsDone() && r.thread.joinable()) r.thread.join();
        std::erase_if(running, [](const Running& r) { return !r.thread.joinable(); });
    }
    static void CancelOf(HttpRequest& request);
};

HttpState& S() { return Engine::Get().ModuleState<HttpState>(); }

// Lowers `text` but not `start`, so `start` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) return false;
    for (size_t i = 0; i < start.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != start[i]) return false;
    return true;
}

std::string RefusalOf(std::string_view url) {
    if (!StartsWithNoCase(url, "https://") || url.size() <= 8) return "refused: not an https address";
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return "refused: the address holds a blank or a control character";
    return {};
}

}  // namespace

void HttpState::CancelOf(HttpRequest& request) { HttpWorker::Cancel(request); }

namespace Http {

Limits GetLimits() { return S().limits; }
void SetLimits(const Limits& limits) { S().limits = limits; }

// Works byte by byte: a space becomes %20 and a two-byte "é" becomes %C3%A9. Encoding "&" and "="
// inside values keeps them apart from the separators added here.
std::string EncodeForm(const Form& form) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    auto encode = [](std::string& out, std::string_view text) {
        for (unsigned char c : text) {
            if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
                out += static_cast<char>(c);
            } else {
                out += '%';
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
        }
    };
    std::string out;
    for (const auto& [name, value] : form) {
        if (!out.empty()) out += '&';
        encode(out, name);
        out += '=';
        encode(out, value);
    }
    return out;
}

std::shared_ptr<const HttpRequest> PostForm(std::string url, const Form& form) {
    Curl();  // before any worker thread: the library's set-up is not safe beside them
    HttpState& state = S();
    // Clears out finished threads at each new request, so they do not pile up over a long run.
    state.Reap();
    ++state.started;
    auto request = std::make_shared<HttpRequest>();
    if (std::string refusal = RefusalOf(url); !refusal.empty()) {
        HttpWorker::Refuse(*request, std::move(refusal));
        return request;
    }
    auto worker = std::make_unique<HttpWorker>();
    worker->request = request;
    worker->url = std::move(url);
    worker->body = EncodeForm(form);
    // A copy, so a later SetLimits does not touch a request already under way.
    worker->limits = state.limits;
    // The thread owns the worker, which is freed when the thread's function is destroyed;
    // `running` keeps the request for cancelling and reaping.
    state.running.push_back({request, std::thread([w = std::move(worker)] { w->Run(); })});
    return request;
}

int RequestsStarted() { return S().started; }

// The override is asked first, then the setting, then the interfaces. If the interfaces cannot be
// listed, the answer is no.
bool IsReachable() {
    if (S().reachable) return *S().reachable;
    if (Settings::Get("network") == "off") return false;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (const ifaddrs* a = list; a && !found; a = a->ifa_next) {
        // An interface may be listed without an address, so the pointer is checked before its
        // family is read.
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING))
            continue;
        found = a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6;
    }
    freeifaddrs(list);
    return found;
}

void OverrideReachable(std::optional<bool> reachable) { S().reachable = reachable; }

}  // namespace Http
}  // namespace rt
