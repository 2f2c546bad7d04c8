/*
 * Wires the cosmos view into the program: it registers the view's windows, its input handling and
 * the Switch and Draw services of screen 'S'. The options are gathered anew at each draw from
 * whichever settings objects exist. Planet surfaces come through a cache of one entry per mode
 * that reloads only when a file changes. The ship is drawn from the state the current picture
 * leaves in the view. After a draw, once start-up is done, the service form's memo shows the view
 * line.
 */
#include "sky/CosmosScreen.h"

#include "core/Formats.h"
#include "core/Text.h"
#include "shell/MainForm.h"
#include "shell/StarsAtChart.h"
#include "shell/Tech.h"
#include "sky/CosmosInput.h"
#include "sky/CosmosTools.h"
#include "sky/CosmosWindows.h"
#include "sky/SkyData.h"
#include "sky/SkySettings.h"
#include "sky/SpaceShip.h"
#include "sky/Surface.h"

#include <filesystem>
#include <map>
#include <system_error>

namespace qor {

namespace {

// The surfaces of the planets, read again only when a file changes (a damaged file is then
// reported once, not at every redraw).
class SurfaceCache {
public:
    // Reloads only when the stamp differs from the stored one. A failed load is kept as has =
    // false, so it is not retried until a file changes. The returned pointer stays valid until
    // that mode reloads, because std::map entries do not move.
    const SurfaceRegions* Get(ProgramState& s, int mode) {
        const Stamp now = StampOf(s, mode);
        Entry& e = entries_[mode];
        if (!e.loaded || e.stamp != now) {
            // Cleared first, so a skipped or failed load keeps no regions from an older file.
            e.regions = SurfaceRegions{};
            e.has = now.exists && LoadSurfaceRegions(s, mode, CosmosModeSlot(mode), e.regions);
            e.stamp = now;
            e.loaded = true;
        }
        return e.has ? &e.regions : nullptr;
    }

private:
    struct Stamp {
        bool exists = false;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time{};
        // Compared as text, so a change of language changes the stamp even when no file was
        // touched.
        std::string names; // the names file of the language in force
        bool operator!=(const Stamp& o) const {
            return exists != o.exists || size != o.size || time != o.time || names != o.names;
        }
    };
    // The image and names files are combined: their sizes are summed and the later write time is
    // kept. A missing file adds nothing, so exists is false only when neither file is found.
    static Stamp StampOf(const ProgramState& s, int mode) {
        Stamp st;
        st.names = SurfaceNamesFile(s, mode);
        std::error_code ec;
        for (const std::string& name : {SurfaceImgName(mode), st.names}) {
            const std::filesystem::path path = s.DataPath(name);
            if (!std::filesystem::exists(path, ec)) continue;
            st.exists = true;
            st.size += std::filesystem::file_size(path, ec);
            st.time = std::max(st.time, std::filesystem::last_write_time(path, ec));
        }
        return st;
    }
    struct Entry {
        bool loaded = false, has = false;
        Stamp stamp;
        SurfaceRegions regions;
    };
    std::map<int, Entry> entries_;
};

} // namespace

// Each field keeps its default when its settings object is not found.
CosmosDrawOptions GatherCosmosOptions(const shell::Program& p) {
    CosmosDrawOptions o;
    // The settings of the cosmos view and of its surface designer, their windows made or not.
    if (const CosmosSettings* orbits = p.Find<CosmosSettings>()) {
        o.EqatorBox = orbits->Get().Grid;
        o.ImageBox = orbits->Get().Surface;
    }
    if (const SurfaceDesignSettings* des = p.Find<SurfaceDesignSettings>()) {
        if (const std::optional<ui::Colour> ring = des->RingColour()) o.SatRingColour = *ring;
        o.ShowNumbBox = des->Get().ShowNumber;
        o.NumSpinValue = des->Get().Region;
    }
    if (const SkyData* d = p.Find<SkyData>()) o.SelectedSozv = d->SelectedSozv;
    return o;
}

std::shared_ptr<CosmosSky> RegisterCosmos(shell::Program& p, CosmosBodies& bodies,
                                          StarCatalogue& stars, DeepCatalogue& deep) {
    auto sky = std::make_shared<CosmosSky>(p.s, bodies, stars, deep);
    // The callbacks hold p by reference, so the Program must outlive the returned sky and the
    // registered services.
    sky->RefreshAll = [&p] {
        if (p.Tech) p.Tech->RefreshAll();
    };
    sky->StarsToChart = [&p] { shell::StarsToChartMoment(p); };
    sky->FocusMain = [&p] {
        if (p.Form1) p.Form1->activateWindow();
    };
    RegisterCosmosWindows(p.FormClasses, sky, p.Own<CosmosSettings>(), p.Own<CosmosViewStates>());
    // Shared with the Draw callback, which keeps the cache alive as long as the service exists.
    auto surfaces = std::make_shared<SurfaceCache>();
    shell::Services& svc = p.Svc;
    svc.Screens['S'].Switch = [&p] {
        if (!p.Form1) return;
        p.Form1->EnterScreen('S', 0, 100, 300);
        p.DrawScreen('S');
    };
    svc.Screens['S'].Draw = [&p, sky, surfaces] {
        if (!p.BufBitmap) return;
        CosmosInputs in{p.s, sky->bodies, sky->stars, sky->deep, GatherCosmosOptions(p)};
        in.Ready = p.Flags.Ready;
        in.Surface = [&p, sky, surfaces](int mode) { return surfaces->Get(p.s, mode); };
        // Ignores the centre and size passed in and draws from the view's own figures. Nothing is
        // drawn unless ShipPoint is a valid body record.
        in.DrawShip = [&p, sky](ui::Canvas& canvas, int, int, double) {
            const CosmosView& v = sky->view;
            if (v.ShipPoint <= 0 || v.ShipPoint >= kBodyRecords) return;
            DrawShipBox(canvas, sky->bodies.Bank, sky->bodies.CosmosMode, p.s.Bodies[v.ShipPoint],
                        v.CentreDiameter, v.PixelsPerAu, v.DrawWidth);
        };
        CosmosRedraw(sky->view, in, *p.BufBitmap);
        // Updates the memo only after start-up and only while the tech window and its memo exist.
        if (in.Ready && p.Tech && p.Tech->isVisible() && p.Tech->Memo)
            p.Tech->Memo->SetLines({CosmosViewLine(sky->bodies)});
    };
    // A form registered under this name that is not a TStarForm is left untouched.
    svc.RefreshWindow["StarForm"] = [](ui::TForm& f) {
        if (auto* w = dynamic_cast<TStarForm*>(&f)) w->FillStarForm();
    };
    svc.RefreshWindow["DeepStar"] = [](ui::TForm& f) {
        if (auto* w = dynamic_cast<TDeepStar*>(&f)) w->FillDeepStarInfo();
    };
    RegisterCosmosInput(p, sky);
    return sky;
}

} // namespace qor
