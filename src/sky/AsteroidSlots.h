// The enabled user bodies as extra chart bodies and as bodies of the cosmos view: the slots
// the catalogue's list gives, with their names and orbit flags in the body table.
#pragma once

#include "catalogue/Asteroids.h"
#include "core/ChironTable.h"
#include "core/ProgramState.h"

#include <string>
#include <vector>

namespace qor {

struct CosmosBodies;

// The enabled rows as EnabledUserBodies takes them, their names in PlanetsMdb slots 72.. and
// their orbit flags in the Sun system's.
UserBodySlots LoadAsteroidSlots(ProgramState& s, std::vector<std::string>& lines, int parsCount,
                                CosmosBodies& cosmos);

// Reads "chiron.dat" after loading the user bodies (the start-up step).
UserBodySlots LoadChironTable(ProgramState& s, std::vector<std::string>& lines, int parsCount,
                              CosmosBodies& cosmos, ChironTable& table);

} // namespace qor
