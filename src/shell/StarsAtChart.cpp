/*
 * Keeps the star places in step with the chart's moment. The places count as behind when the sky
 * data's time differs from ChartT. They are brought forward either directly or, once start-up is
 * ready, through a refresh pass with StarsRecalc set.
 */
#include "shell/StarsAtChart.h"

#include "shell/FlagScope.h"
#include "shell/Tech.h"

namespace qor::shell {

bool StarsBehindChart(const Program& p) {
    // If either service callback is missing, the places count as current and nothing is done.
    if (!p.Svc.StarsCalcT || !p.Svc.ComputeStarPositions) return false;
    return p.Svc.StarsCalcT() != p.s.ChartT;
}

bool StarsToChartMoment(Program& p) {
    if (!StarsBehindChart(p)) return false;
    p.Svc.ComputeStarPositions();
    return true;
}

bool BringStarsToChartMoment(Program& p) {
    if (!StarsBehindChart(p)) return false;
    ShellFlags& f = p.Flags;
    // The refresh runs only once start-up and refresh are ready. Otherwise only the direct
    // computation below runs.
    if (f.Ready && f.RefreshReady && p.Tech) {
        // FlagScope holds StarsRecalc true just for this pass.
        const FlagScope stars(f.StarsRecalc, true);
        p.Tech->RefreshAll();
    }
    // After a refresh pass this call only recomputes if the places are still behind.
    StarsToChartMoment(p);
    return true;
}

} // namespace qor::shell
