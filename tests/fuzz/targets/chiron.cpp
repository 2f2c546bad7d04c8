// chiron.dat, Chiron's correction table.
#include "FuzzTarget.h"

#include "core/ChironTable.h"

namespace qor::fuzz {
namespace chiron_target {
namespace {

void Run(std::string_view bytes) {
    Put("chiron.dat", bytes);
    ProgramState s;
    Reset(s);
    ChironTable table;
    if (!ReadChironTable(s, table)) return;
    ChironCorrection(table, 1975, 6);
    // Chiron moved along its orbit by whatever correction the file holds.
    const double T = -0.25;
    ChironSeenFrom(s, &table, 2451545.0 + T * 36525, EclipticJ2000ToDateTurn(T, 0.4091),
                   {0.98, 0.17, 0}, true);
}

std::vector<std::string> Seeds() {
    return {SourceFile("data/chiron.dat")};
}

} // namespace
QOR_FUZZ_TARGET(chiron, Run, Seeds, "")
} // namespace chiron_target
} // namespace qor::fuzz
