// The sky's catalogues read on the start-up's worker while the splash pauses (the sky's
// Register), with the order of the stars by name worked out there for the first chart's sort.
#pragma once

#include "catalogue/Asteroids.h"
#include "catalogue/DeepSky.h"
#include "catalogue/StarCatalogue.h"
#include "core/StartLoads.h"

#include <vector>

namespace qor {

struct StarsByName {
    StarCatalogue stars;
    std::vector<int> order; // StarSortOrder by the name column
};

struct SkyStartLoads {
    Preloaded<StarsByName> stars;
    Preloaded<DeepCatalogue> deep;
    Preloaded<AsteroidCatalogue> asteroids;
    // The by-name order of the catalogue taken from the worker, until the first sort takes it.
    std::vector<int> starsByName;
};

} // namespace qor
