// The statistics screen's figures.
#include "social/StatisticsPanel.h"

#include "core/GameStatistics.h"
#include "core/NumberText.h"
#include "levels/DailyTower.h"
#include "levels/RunStatistics.h"
#include "runtime/data/StringTable.h"
#include "runtime/scene/TypeRegistry.h"

#include <cmath>
#include <cstdio>

namespace {
// Turns stored statistics into text for the screen's labels. Each time the panel is enabled,
// Refresh asks Figure for the text of every line that has a label; Figure picks the format from
// the line's stat name, testing the special names first and treating what remains as a plain
// counter.
const bool registered = rt::RegisterStruct<StatLine>("StatLine")
                            .Field("stat", &StatLine::stat)
                            .Field("value", &StatLine::value)
                            .Done() &&
                        rt::RegisterComponent<StatisticsPanel>("StatisticsPanel")
                            .Field("lines", &StatisticsPanel::lines)
                            .Done();

// Negative values become 0 and fractions are dropped: 2.9 gives "2".
std::string Whole(float v) { return std::to_string(static_cast<long long>(std::floor(std::max(v, 0.f)))); }
}  // namespace

std::string StatisticsPanel::Figure(const std::string& stat) {
    if (stat.starts_with("best:")) {
        std::string mode = stat.substr(5);
        constexpr std::string_view today = ".today";
        // "best:Endless_Daily.today" has lost "best:" by now; dropping ".today" leaves
        // "Endless_Daily", which DailyMode combines with today's date.
        if (mode.ends_with(today)) mode = RunStatistics::DailyMode(mode.substr(0, mode.size() - today.size()), DailyTower::Today());
        const float best = GameStatistics::BestHeight(mode);
        // Written as a negation so that a NaN also gives the text for no figure.
        if (!(best > 0.f)) return rt::StringTable::Get("stats.none");
        NumberText number;
        return std::string(number.OneDecimal(best)) + " ft";
    }
    if (stat == GameStatistics::kTimePlayed) {
        // 3725.9 seconds become 3725 and read "1:02:05"; the hours are not wrapped at 24.
        const auto s = static_cast<long long>(std::floor(std::max(GameStatistics::Get(stat), 0.f)));
        char buf[48];
        std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
        return buf;
    }
    if (stat == "deaths")
        return rt::StringTable::Format("stats.deaths_line", {Whole(GameStatistics::Get(GameStatistics::kDeathsRock)),
                                                             Whole(GameStatistics::Get(GameStatistics::kDeathsLava)),
                                                             Whole(GameStatistics::Get(GameStatistics::kDeathsFall))});
    return Whole(GameStatistics::Get(stat));
}

void StatisticsPanel::Refresh() {
    for (const StatLine& line : lines)
        if (line.value) line.value->SetText(Figure(line.stat));
}
