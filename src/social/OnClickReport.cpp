// The fortune score's leaderboard hook.
#include "social/OnClickReport.h"

#include "core/ConstStrings.h"
#include "core/StoredValues.h"
#include "runtime/log/Log.h"
#include "runtime/scene/TypeRegistry.h"

#include <fmt/format.h>

namespace {
// Registers the component by name during static initialisation. A click logs the stored score
// first and then passes on to the notice, so the log line comes whether or not a notice is set.
const bool registered = rt::RegisterComponent<OnClickReport>("OnClickReport")
                            .Field("m_Notice", &OnClickReport::m_Notice)
                            .Method("OnClick", &OnClickReport::OnClick)
                            .Done();
}  // namespace

void OnClickReport::OnClick() {
    // The second argument, 0, is the score to fall back on.
    rt::Log::Info(fmt::format("playerAuthenticated{}", StoredValues::GetFloat(ConstStrings::FortuneLeaderboardScore, 0.f)));
    ServiceNotice::NotAvailable(m_Notice, "The leaderboard");
}
