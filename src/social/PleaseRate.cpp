// The rating prompt's conditions and its three answers.
#include "social/PleaseRate.h"

#include "core/StoredValues.h"
#include "runtime/log/Log.h"
#include "runtime/net/Url.h"
#include "runtime/platform/Settings.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/Text.h"

#include <charconv>
#include <chrono>
#include <climits>

namespace {
// Decides at the start of a scene whether to ask for a rating, and stores the answer. Start counts
// the launch, asks IsDue and hands over to the Prompt sequence, which waits and checks the
// blockers before it shows anything. Rate, Later and Never all end in Close, whose argument
// decides whether the prompt may come back. The conditions rest on three stored values: launches,
// last prompt and done.
const bool registered = rt::RegisterComponent<PleaseRate>("PleaseRate")
                            .Field("LaunchCount", &PleaseRate::LaunchCount)
                            .Field("HoursBetweenPrompts", &PleaseRate::HoursBetweenPrompts)
                            .Field("Title", &PleaseRate::Title)
                            .Field("Message", &PleaseRate::Message)
                            .Field("AppleID", &PleaseRate::AppleID)
                            .Field("isAmazonAppStore", &PleaseRate::isAmazonAppStore)
                            .Field("m_Prompt", &PleaseRate::m_Prompt)
                            .Field("m_TitleLabel", &PleaseRate::m_TitleLabel)
                            .Field("m_MessageLabel", &PleaseRate::m_MessageLabel)
                            .Field("m_RateURL", &PleaseRate::m_RateURL)
                            .Field("m_Notice", &PleaseRate::m_Notice)
                            .Field("m_Delay", &PleaseRate::m_Delay)
                            .Field("m_Blockers", &PleaseRate::m_Blockers)
                            .Method("Rate", &PleaseRate::Rate)
                            .Method("Later", &PleaseRate::Later)
                            .Method("Never", &PleaseRate::Never)
                            .Done();

long long NowSeconds() {
    using namespace std::chrono;
    // The wall clock is needed here, as the value is compared with one stored by an earlier run.
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// The time of the last prompt, or nothing when none was shown or the text is not a number.
std::optional<long long> LastPrompt() {
    const std::string text = StoredValues::GetString(PleaseRate::kLastPromptKey, "");
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12x" stops at the x, before the end, and counts as no
    // prompt at all.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

PleaseRate::PleaseRate()
    : AppleID(rt::Settings::Get("rate_apple_id", "0")), m_RateURL(rt::Settings::Get("rate_url")) {}

void PleaseRate::Start() {
    if (m_Prompt) m_Prompt->SetActive(false);
    // The flag is static, so a second PleaseRate in the same run of the application finds it set
    // and adds nothing.
    if (!m_LaunchCounted) {
        m_LaunchCounted = true;
        const int launches = StoredValues::GetInt(kLaunchesKey, 0);
        // At INT_MAX the count stays put, since adding one would overflow.
        if (launches < INT_MAX) rt::Prefs::SetInt(kLaunchesKey, launches + 1);
    }
    // Comes after the count, so this launch is included: with LaunchCount 1 the first launch
    // stores 1 and is not due, the second stores 2 and is.
    if (!IsDue()) return;
    if (!rt::Url::IsWebAddress(m_RateURL)) {
        rt::Log::Info("PleaseRate: no address to rate the game at on this device; no prompt");
        return;
    }
    StartSequence(Prompt());
}

bool PleaseRate::IsDue() const {
    if (!m_Prompt || StoredValues::GetInt(kDoneKey, 0) == 1) return false;
    if (StoredValues::GetInt(kLaunchesKey, 0) <= LaunchCount) return false;
    const std::optional<long long> last = LastPrompt();
    // A time ahead of the clock (the clock was set back) counts as long ago rather than blocking for good.
    const long long since = last ? NowSeconds() - *last : LLONG_MAX;
    // With no earlier prompt the span is LLONG_MAX and passes. The hours are widened before the
    // multiplication so that a large setting cannot overflow an int.
    return since < 0 || since >= static_cast<long long>(HoursBetweenPrompts) * 3600;
}

rt::Co PleaseRate::Prompt() {
    auto wait = rt::WaitSeconds(m_Delay);
    co_await wait;
    // Giving up here stores nothing, so the next Start may try again.
    for (const auto& blocker : m_Blockers)
        if (blocker && blocker->activeInHierarchy()) co_return;
    if (!m_Prompt) co_return;
    if (m_TitleLabel) m_TitleLabel->SetText(Title);
    if (m_MessageLabel) m_MessageLabel->SetText(Message);
    m_Prompt->SetActive(true);
    // Stored only once the prompt is on screen, so the hours run from a prompt that was really
    // shown.
    rt::Prefs::SetString(kLastPromptKey, std::to_string(NowSeconds()));
}

void PleaseRate::Rate() {
    const bool opened = rt::Url::Open(m_RateURL, "PleaseRate on '" + name() + "'");
    if (!opened) ServiceNotice::NotAvailable(m_Notice, "Rating the game");
    // Only an address that opened settles the matter for good; after a failure the prompt may
    // return once the hours have passed.
    Close(opened);
}

void PleaseRate::Later() { Close(false); }
void PleaseRate::Never() { Close(true); }

void PleaseRate::Close(bool forGood) {
    if (forGood) rt::Prefs::SetInt(kDoneKey, 1);
    if (m_Prompt) m_Prompt->SetActive(false);
}
