/*
 * Registers the interpretation windows with a StarKnown service that reports whether a name
 * matches a catalogue star with a nonzero longitude, entries 1 to StarCount; without a catalogue
 * it answers false.
 */
#include "interp/Register.h"

#include "catalogue/Catalogues.h"
#include "interp/InterpWindows.h"

namespace qor::interp {

void Register(shell::Program& p) {
    InterpServices services;
    services.StarKnown = [&p](const std::string& name) {
        const Catalogues* cat = p.Find<Catalogues>();
        if (!cat) return false;
        const StarCatalogue& stars = cat->Stars;
        for (int i = 1; i <= stars.StarCount; ++i)
            if (stars.StarLon[static_cast<std::size_t>(i)] != 0 && StarName(stars, i) == name)
                return true;
        return false;
    };
    RegisterInterpWindows(p, std::move(services));
}

} // namespace qor::interp
