// A chart placed by hand in a test's state, snapshotted as the recompute pass would leave it,
// without the pass computing a second chart over the placed one.
#pragma once

#include "core/ChartSnapshot.h"
#include "shell/AspectPageModel.h"
#include "shell/Program.h"

namespace qor::test {

inline void SnapshotAsPlaced(shell::Program& p) {
    const SnapshotRules rules{p.AspectOpt, p.ChartOpt.HorizontalBox, p.Flags.DoubleChart};
    TakeChartSnapshot(p.Snapshot, p.s, p.Own<shell::AspectPages>().SharedTable(), rules,
                      p.Flags.DoubleChart, p.Flags.ExterrBody, p.Flags.HelioMode);
}

} // namespace qor::test
