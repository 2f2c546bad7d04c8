/*
 * Rebuilds the main caption from the status text and the title alone after each change, and hands
 * it to the report.
 */
#include "core/StatusLine.h"

namespace qor {

void UpdateMainCaption(const StatusLine& line, UserReport& report) {
    report.CaptionChanged(line.StatusText + "   " + line.MainTitle);
}

void SetStatus(StatusLine& line, UserReport& report, const std::string& text) {
    line.StatusText = text;
    // The stamp records when this status text was set.
    line.StatusStamp = std::chrono::system_clock::now();
    UpdateMainCaption(line, report);
}

void SetChartName(StatusLine& line, UserReport& report, const std::string& text) {
    line.ChartName = text;
    UpdateMainCaption(line, report);
}

} // namespace qor
