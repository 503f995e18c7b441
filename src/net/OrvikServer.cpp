// The version check and the metrics upload.
#include "net/OrvikServer.h"

#include "core/StoredValues.h"
#include "runtime/log/Log.h"
#include "runtime/net/Http.h"
#include "runtime/net/Url.h"
#include "runtime/platform/Platform.h"
#include "runtime/platform/Settings.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/Text.h"

#include <memory>

namespace {
const bool registered = rt::RegisterComponent<OrvikServer>("OrvikServer")
                            .Field("NewVersionPopUp", &OrvikServer::NewVersionPopUp)
                            .Field("openURLButton", &OrvikServer::openURLButton)
                            .Done();

// The longest identifier kept; the store holds no longer text under "did".
constexpr size_t kMaxIdentifier = 256;

rt::Http::Form BaseForm() {
    const std::string did = StoredValues::GetString(OrvikServer::kIdentifierKey, "");
    return {{"did", rt::Prefs::HasKey(OrvikServer::kIdentifierKey) ? did : "0"},
            {"platform", std::to_string(rt::Platform::Code())},
            {"version", OrvikServer::versionNumber}};
}

using Request = std::shared_ptr<const rt::HttpRequest>;

bool IsDone(Request request) { return request->IsDone(); }

// The reply's fields, or nothing after logging the error. The error text is curl's or the status;
// it never holds what was sent.
std::optional<std::vector<std::string>> FieldsOf(const rt::HttpRequest& request) {
    const rt::HttpReply& reply = request.Reply();
    if (!reply.ok) {
        rt::Log::Error("www error " + reply.error);
        return std::nullopt;
    }
    return OrvikServer::SplitFields(reply.body);
}

// The first identifier that arrives is kept for good. One the store could not keep whole, or that
// could not be sent back as it came (empty, or with control characters), is refused; the log says
// so without showing it.
void KeepIdentifier(const std::string& identifier) {
    if (rt::Prefs::HasKey(OrvikServer::kIdentifierKey)) return;
    bool printable = !identifier.empty() && identifier.size() <= kMaxIdentifier;
    for (unsigned char c : identifier) printable = printable && c >= 0x20 && c != 0x7f;
    if (!printable) {
        rt::Log::Error("Metrics server: refused a device identifier of " + std::to_string(identifier.size()) +
                       " bytes that is empty, too long or not plain text");
        return;
    }
    rt::Prefs::SetString(OrvikServer::kIdentifierKey, identifier);
}

}  // namespace

std::string OrvikServer::url() { return rt::Settings::Get("metrics_url"); }

std::vector<std::string> OrvikServer::SplitFields(std::string_view reply) {
    std::vector<std::string> fields;
    size_t from = 0;
    for (size_t tab = reply.find('\t'); tab != std::string_view::npos; tab = reply.find('\t', from)) {
        fields.emplace_back(reply.substr(from, tab - from));
        from = tab + 1;
    }
    fields.emplace_back(reply.substr(from));
    return fields;
}

void OrvikServer::Start() {
    staticPopUpHack = NewVersionPopUp;
    buttonHack = openURLButton;
    StartSequence(GetVersion());
    if (auto* label = gameObject().GetComponent<rt::Text>()) label->SetText("Version " + versionNumber);
}

rt::Co OrvikServer::GetVersion() {
    if (!rt::Http::IsReachable()) co_return;
    const Request request = rt::Http::PostForm(url() + "getversion.php", BaseForm());
    auto wait = rt::WaitUntil(std::bind(&IsDone, request));
    co_await wait;
    if (const auto fields = FieldsOf(*request)) TakeVersionReply(*fields);
}

void OrvikServer::TakeVersionReply(const std::vector<std::string>& fields) {
    if (fields.empty()) return;
    KeepIdentifier(fields.front());
    if (fields.size() < 2 || fields[1] != "1") return;
    if (staticPopUpHack) staticPopUpHack->SetActive(true);
    if (fields.size() < 3 || !buttonHack) return;
    const std::string& address = fields[2];
    if (rt::Url::IsWebAddress(address)) buttonHack->m_URL = address;
    else rt::Log::Error("Metrics server: the download address is not an http or https address; the button keeps its own");
}

rt::Co OrvikServer::SaveMetrics(std::string name, int setting, int type) {
    if (!rt::Http::IsReachable()) co_return;
    rt::Http::Form form = BaseForm();
    form.emplace_back("name", std::move(name));
    form.emplace_back("setting", std::to_string(setting));
    form.emplace_back("type", std::to_string(type));
    const Request request = rt::Http::PostForm(url() + "metrics.php", form);
    auto wait = rt::WaitUntil(std::bind(&IsDone, request));
    co_await wait;
    const auto fields = FieldsOf(*request);
    if (fields) KeepIdentifier(fields->front());
}
