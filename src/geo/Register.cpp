#include "geo/Register.h"

#include "core/StartLoads.h"
#include "geo/Atlas.h"
#include "geo/GeoScreen.h"
#include "geo/GeoWindows.h"

namespace qor::geo {

namespace {

// The atlas read on the start-up's worker while the splash pauses.
struct AtlasStartLoad {
    Preloaded<Atlas> atlas;
};

} // namespace

void Register(shell::Program& p) {
    Atlas& atlas = p.Own<Atlas>();
    StartLoads& start = p.Own<StartLoads>();
    AtlasStartLoad& load = p.Own<AtlasStartLoad>();
    start.Add([&load](const LoadPlace& at) { load.atlas.Run(at, LoadAtlas); },
              static_cast<int>(shell::StartStage::Atlas));
    // The atlas of the language in use (read after the English texts are applied).
    p.Svc.AddStartStep(shell::StartStage::Atlas, "LoadAtlas", [&p, &atlas, &start, &load] {
        if (std::optional<Atlas> read = load.atlas.Take(start, p.s))
            TakeLoadedAtlas(atlas, std::move(*read));
        else
            LoadAtlas(p.s, atlas);
    });
    RegisterGeoWindows(p, atlas);
    RegisterGeoScreen(p, atlas);
}

} // namespace qor::geo
