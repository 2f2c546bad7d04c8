// The main window's status line and caption: the last status text and when it was set, the
// program's title and the chart's name, and the chart moment's universal time and date as the
// astronomical data window shows them.
#pragma once

#include "core/UserReport.h"

#include <chrono>
#include <string>

namespace qor {

struct StatusLine {
    std::string StatusText;
    std::chrono::system_clock::time_point StatusStamp{};
    std::string MainTitle;
    std::string ChartName;

    // Universal time and date of the chart as last written by ShowUTLabels.
    std::string UTTimeText;
    std::string UTDateText;
};

// The caption is the status text, three blanks and the title; each of these tells `report`.
void SetStatus(StatusLine& line, UserReport& report, const std::string& text);
void UpdateMainCaption(const StatusLine& line, UserReport& report);
void SetChartName(StatusLine& line, UserReport& report, const std::string& text);

} // namespace qor
