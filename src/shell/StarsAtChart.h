// The star and deep-sky places of the sky data follow the chart's moment on a recompute only
// when the precession setting or a forced recompute asks for them (they cost more than the
// chart), so the sky screens may draw the places of an earlier moment; the precession mark
// says so. Whatever reads the places for the chart — the reports, the star and deep-sky
// tables, the star windows, the conjunction list, the degree window, the wheel's table of the
// nearest bright object — first brings them to the chart's moment here: one rule for all.
#pragma once

#include "shell/Program.h"

namespace qor::shell {

// Whether the places are not those of the chart's moment: computed for any other time
// argument than ChartT. False when the sky data is not there.
bool StarsBehindChart(const Program& p);

// Brings the places to the chart's moment at once when they are not of it. True when they
// were brought.
bool StarsToChartMoment(Program& p);

// The same for a report: while no recompute runs, through a recompute that computes them (the
// screens and windows then show them too); inside one, or before the start-up has finished,
// at once.
bool BringStarsToChartMoment(Program& p);

} // namespace qor::shell
