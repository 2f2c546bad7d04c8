/*
 * Copies the enabled user bodies from EnabledUserBodies into the cosmos body table;
 * LoadChironTable then reads the Chiron table. Slot k names PlanetsMdb[71 + k] and sets
 * OrbitFlags[1][9 + k], so k = 1 lands in 72 and 10. The scheme flag changes only for bodies with
 * an orbit.
 */
#include "sky/AsteroidSlots.h"

#include "sky/CosmosBodies.h"

namespace qor {

UserBodySlots LoadAsteroidSlots(ProgramState& s, std::vector<std::string>& lines, int parsCount,
                                CosmosBodies& cosmos) {
    const UserBodySlots out = EnabledUserBodies(s, lines, parsCount);
    for (int k = 1; k <= out.NExtra; ++k) {
        const ExtraBodySlot& slot = out.Slots[k];
        cosmos.PlanetsMdb[71 + k].Name = slot.Name;
        cosmos.OrbitFlags[1][9 + k] = slot.Orbit ? 1 : 0;
        if (slot.Orbit) cosmos.OrbitSchemeFlags[1][9 + k] = slot.Scheme ? 1 : 0;
    }
    return out;
}

UserBodySlots LoadChironTable(ProgramState& s, std::vector<std::string>& lines, int parsCount,
                              CosmosBodies& cosmos, ChironTable& table) {
    UserBodySlots loaded = LoadAsteroidSlots(s, lines, parsCount, cosmos);
    ReadChironTable(s, table);
    return loaded;
}

} // namespace qor
