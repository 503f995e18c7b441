// The run's summary line.
#include "runtime/platform/RunReport.h"

#include "runtime/log/Log.h"
#include "runtime/scene/Engine.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace rt {
namespace {
// Collects the outcome and extra figures during a run and joins them into one line of key=value
// parts. Text passes through Clean on its way in, so Line can join stored parts as they are. A
// vector keeps the figures in insertion order.
struct Report {
    std::string outcome = "ok";
    std::vector<std::pair<std::string, std::string>> figures;
};
Report& R() { return Engine::Get().ModuleState<Report>(); }
// Keeps the line parseable and printable: no spaces or '=' inside a value, control characters escaped.
std::string Clean(std::string_view v) {
    std::string s(v);
    std::replace_if(s.begin(), s.end(), [](char c) { return c == ' ' || c == '='; }, '_');
    // An empty value becomes "-", so no key is left without one; "a b=c" becomes "a_b_c".
    return s.empty() ? "-" : Log::Printable(s);
}
}  // namespace

void RunReport::Set(std::string_view key, std::string_view value) {
    for (auto& [k, v] : R().figures)
        if (k == key) {
            v = Clean(value);
            return;
        }
    R().figures.emplace_back(Clean(key), Clean(value));
}

void RunReport::SetOutcome(std::string_view outcome) { R().outcome = Clean(outcome); }
const std::string& RunReport::outcome() { return R().outcome; }

std::string RunReport::Line(std::string_view scene, long long frames) {
    // The scene is cleaned here because it is not stored; the outcome was cleaned when set.
    std::string line = "scene=" + Clean(scene) + " frames=" + std::to_string(frames) + " outcome=" + R().outcome;
    for (const auto& [k, v] : R().figures) line += " " + k + "=" + v;
    return line;
}

}  // namespace rt
