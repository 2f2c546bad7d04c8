#include "geo/GeoWindows.h"

#include "geo/AtlasWindow.h"
#include "geo/CitySize.h"
#include "geo/QorLoc.h"
#include "geo/ZoneWindow.h"
#include "shell/MainForm.h"
#include "shell/Settings.h"

namespace qor::geo {

using namespace ui;

void RegisterGeoWindows(shell::Program& p, Atlas& atlas) {
    p.FormClasses.Register("Cities", [&p, &atlas] { return new TCities(p, atlas); });
    p.FormClasses.Register("CitySiz", [&p, &atlas] { return new TCitySiz(p, atlas); });
    p.FormClasses.Register("QorLoc", [&p] { return new TQorLoc(p); });
    p.FormClasses.Register("Zone", [] { return new TZone; });

    shell::Services& svc = p.Svc;
    // The start-up's check: true unless the own place asks for it and the zones disagree. The
    // window, where there is one, checks its layout too.
    svc.CheckComputerZone = [&p] {
        const shell::OwnPlaceSettings& place = p.Own<shell::OwnPlaceSettings>();
        if (!place->checkZoneAtStart) return true;
        if (auto* w = dynamic_cast<TQorLoc*>(Screen().FindForm("QorLoc")))
            return w->CheckComputerZone();
        return HomeZoneAgrees(place->zone, ReadComputerClock(QDateTime::currentDateTimeUtc(),
                                                             QTimeZone::systemTimeZone()));
    };
    svc.LogUserLocation = [&p] { LogUserLocation(p); };
    // The birth-data window's atlas takes a place; the main menu's shows places on the map.
    svc.OpenAtlas = [] { OpenAtlas(true); };
    svc.MenuActions["AtlasMenu"] = [] { OpenAtlas(false); };
}

} // namespace qor::geo
