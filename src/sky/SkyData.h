// The sky subsystem's data of the running program (kept by Program::Own): the body table of
// the cosmos view, the Chiron corrections and the screens' states, with the catalogues they
// show. The catalogues themselves are kept apart (Catalogues), so that the chart and the
// reports read them without the sky.
#pragma once

#include "catalogue/Catalogues.h"
#include "core/ChironTable.h"
#include "sky/CosmosBodies.h"
#include "sky/CosmosWindows.h"

#include <memory>
#include <string>
#include <vector>

namespace qor {

struct SkySphere;
struct StripScreen;

struct SkyData {
    explicit SkyData(Catalogues& catalogues)
        : Stars(catalogues.Stars), Deep(catalogues.Deep), Asteroids(catalogues.Asteroids) {}
    SkyData(const SkyData&) = delete;
    SkyData& operator=(const SkyData&) = delete;

    CosmosBodies Cosmos;
    // The program's catalogues (Catalogues, kept beside this object for the whole run).
    StarCatalogue& Stars;
    DeepCatalogue& Deep;
    AsteroidCatalogue& Asteroids;
    // How the catalogue window sorts by its first column: by the name (true) or by the number.
    bool AstSortByName = true;
    // The star table's sort column (0 the name): the catalogue is sorted by it at start-up.
    int StarSortColumn = 0;
    ChironTable Chiron;
    // The cosmos view's state and windows.
    std::shared_ptr<CosmosSky> CosmosView;
    // The chosen constellation (its code; empty: every star) the sky screens draw alone.
    std::string SelectedSozv;
    // The celestial sphere's state and windows.
    std::shared_ptr<SkySphere> Sphere;
    // The stars-and-asteroids strip and the searches.
    std::shared_ptr<StripScreen> Strip;
};

} // namespace qor
