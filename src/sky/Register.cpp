#include "sky/Register.h"

#include "shell/MainForm.h"
#include "shell/StartFailure.h"
#include "sky/AsteridWindow.h"
#include "sky/AsteroidSlots.h"
#include "sky/CosmosScreen.h"
#include "sky/CosmosTools.h"
#include "sky/CosmosWindows.h"
#include "sky/SkyData.h"
#include "sky/SkyScreen.h"
#include "sky/SkySettings.h"
#include "sky/SkyStartLoads.h"
#include "sky/StarConj.h"
#include "sky/StarTable.h"
#include "sky/StarWindows.h"
#include "sky/StripScreen.h"
#include "sky/UserBodiesWindow.h"

namespace qor::sky {

using shell::DamagedFilesError;
using shell::StartStage;

void Register(shell::Program& p) {
    shell::Services& svc = p.Svc;
    ProgramState& s = p.s;
    SkyData& sky = p.Own<SkyData>(p.Own<Catalogues>());
    StartLoads& start = p.Own<StartLoads>();
    SkyStartLoads& loads = p.Own<SkyStartLoads>();
    start.Add(
        [&loads](const LoadPlace& at) {
            loads.stars.Run(at, [](ProgramState& s, StarsByName& read) {
                if (!LoadYaleCatalogue(s, read.stars)) return false;
                read.order = StarSortOrder(s, read.stars, 0);
                return true;
            });
        },
        static_cast<int>(StartStage::Orbits));
    start.Add([&loads](const LoadPlace& at) { loads.deep.Run(at, LoadDeepObj); },
              static_cast<int>(StartStage::Orbits));
    start.Add([&loads](const LoadPlace& at) { loads.asteroids.Run(at, LoadAsteroidCatalogue); },
              static_cast<int>(StartStage::Asteroids));

    // The sphere's and the cosmos view's settings from the saved state, their windows made or
    // not (the cosmos settings window is made on first use).
    svc.AddStartStep(StartStage::Fonts, "LoadSkySettings", [&p] {
        const fs::path mainIni = p.s.DataPath(p.StateFiles.MainIniName());
        std::error_code ec;
        if (!fs::exists(mainIni, ec)) return;
        p.Own<SkySettings>().LoadFile(mainIni);
        p.Own<CosmosSettings>().LoadFile(mainIni);
        p.Own<SurfaceDesignSettings>().LoadFile(mainIni);
        p.Own<CosmosViewStates>().LoadFile(mainIni);
    });
    svc.AddStartStep(StartStage::Bodies, "LoadPlanetsMdb", [&s, &sky] {
        if (LoadPlanetsMdb(s, sky.Cosmos) <= 0)
            throw DamagedFilesError("planets.mdb cannot be read", {"planets.mdb"});
    });
    // The cosmos view states are a model's memo, saved with the window state of "mStar"
    // (its window shows them in a hidden memo).
    CosmosViewStates& viewStates = p.Own<CosmosViewStates>();
    svc.AddStartStep(StartStage::Orbits, "LoadCosmosSettings", [&sky, &viewStates] {
        if (viewStates->OrbitMemo.empty())
            viewStates.Set(&CosmosViewValues::OrbitMemo, DefaultOrbitMemo());
        LoadCosmosSettings(sky.Cosmos, viewStates->OrbitMemo);
    });
    svc.SaveDuties["CosmosSettings"] = [&sky, &viewStates] {
        viewStates.Set(&CosmosViewValues::OrbitMemo, SaveCosmosSettings(sky.Cosmos));
    };
    svc.AddStartStep(StartStage::Orbits, "LoadYaleCatalogue", [&s, &sky, &start, &loads] {
        // What the load reads: all but the time of the positions and the short-list flag
        // (clear at the start, which the worker's load assumed).
        if (std::optional<StarsByName> read = loads.stars.Take(start, s);
            read && !sky.Stars.ShortStarCatalogue) {
            read->stars.StarsCalcT = sky.Stars.StarsCalcT;
            sky.Stars = std::move(read->stars);
            loads.starsByName = std::move(read->order);
            return;
        }
        if (!LoadYaleCatalogue(s, sky.Stars))
            throw DamagedFilesError("yale.mdb cannot be read", {"yale.mdb"});
    });
    svc.AddStartStep(StartStage::Orbits, "LoadDeepObj", [&s, &sky, &start, &loads] {
        if (std::optional<DeepCatalogue> read = loads.deep.Take(start, s))
            sky.Deep = std::move(*read);
        else
            LoadDeepObj(s, sky.Deep);
    });
    svc.AddStartStep(StartStage::Asteroids, "LoadChironTable", [&p, &s, &sky] {
        // The user-body list is kept in the main window's memo between runs.
        std::vector<std::string> lines;
        if (p.Form1) lines = p.Form1->Memo->Lines();
        if (lines.empty()) lines = DefaultUserBodies(s.EnglishMode);
        const UserBodySlots bodies = LoadChironTable(s, lines, s.ParsCount, sky.Cosmos, sky.Chiron);
        s.Chiron = &sky.Chiron;
        ApplyUserBodies(s, bodies);
        if (p.Form1) p.Form1->Memo->SetLines(lines);
    });
    svc.AddStartStep(StartStage::Asteroids, "LoadAsteroidCatalogue", [&s, &sky, &start, &loads] {
        // What the load reads: the records, not the computation's copy.
        if (std::optional<AsteroidCatalogue> read = loads.asteroids.Take(start, s)) {
            sky.Asteroids.AstCount = read->AstCount;
            sky.Asteroids.AstCatalogue = std::move(read->AstCatalogue);
        } else {
            LoadAsteroidCatalogue(s, sky.Asteroids);
        }
        KeepLaterChironElements(sky.Asteroids, sky.Chiron);
    });

    svc.ComputeStarPositions = [&s, &sky] {
        ComputeStarPositions(s, sky.Stars, &sky.Deep);
        sky.Stars.StarsCalcT = s.ChartT;
    };
    svc.StarsCalcT = [&sky] { return sky.Stars.StarsCalcT; };
    svc.BodyTableName = [&sky](int n) -> std::string {
        if (n < 0 || n >= static_cast<int>(sky.Cosmos.PlanetsMdb.size())) return {};
        return sky.Cosmos.PlanetsMdb[n].Name;
    };
    sky.CosmosView = RegisterCosmos(p, sky.Cosmos, sky.Stars, sky.Deep);
    // The wheel's chart menu asks for the planet window of a chart point.
    svc.ShowPlanetInfo = [&sky](int point) {
        if (sky.CosmosView) ShowPlanetInfo(*sky.CosmosView, point);
    };
    sky.Sphere = RegisterSkySphere(p, sky);
    sky.Strip = RegisterStripScreen(p, sky);
    RegisterAsterid(p, sky);
    RegisterStarConj(p, sky);
    RegisterUserBodiesWindow(p, sky);
    RegisterStarWindows(p, sky);
}

} // namespace qor::sky
