// The statistics screen: each line's value label shows one figure, read as the screen shows:
//   "best:MODE"   the best climbed height of a mode ("best:Endless"; "best:Endless_Daily.today" is
//                 the daily tower's best of today), in feet
//   "time_played" hours, minutes and seconds
//   "deaths"      how the runs ended: by rocks, lava and falls
//   any counter   of GameStatistics ("jumps", "coins_earned", ...), in whole numbers
#pragma once

#include "runtime/scene/Component.h"
#include "runtime/ui/Text.h"

#include <string>
#include <vector>

struct StatLine {
    std::string stat;
    rt::Ref<rt::Text> value;
};

class StatisticsPanel : public rt::Component {
public:
    std::vector<StatLine> lines;

    void OnEnable() override { Refresh(); }
    void Refresh();

    static std::string Figure(const std::string& stat);
};
