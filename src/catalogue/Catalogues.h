// The catalogues of the running program, one object kept by Program::Own: the stars, the
// deep-sky objects and the asteroids. The sky's start-up fills them; the wheel, the degree
// window and the natal report read them through p.Find<Catalogues>().
#pragma once

#include "catalogue/Asteroids.h"
#include "catalogue/DeepSky.h"
#include "catalogue/StarCatalogue.h"

namespace qor {

struct Catalogues {
    StarCatalogue Stars;
    DeepCatalogue Deep;
    AsteroidCatalogue Asteroids;
};

} // namespace qor
