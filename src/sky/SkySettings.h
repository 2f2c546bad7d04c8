// The settings of the celestial sphere ("sky") and of the cosmos view ("OrbitSet") as models
// owned by the program (p.Own<SkySettings>(), p.Own<CosmosSettings>()): the screens read them,
// never the windows' controls; each window binds its controls to its model when it is made
// (shell/Settings.h), and without the window the model keeps its values, at first the
// defaults that hold while the window is missing.
#pragma once

#include "shell/Settings.h"
#include "sky/CelestialSphere.h"

#include <optional>
#include <string>
#include <vector>

namespace qor {

struct SkyValues {
    int System = kSkyHorizontal; // SystemRadioGroup: horizontal, equatorial, ecliptic
    int View = 1;                // ViewGroup: 0 from inside, 1 from outside (the far side too)
    bool Equator = true;         // EquatCheckBox
    bool Ecliptic = true;        // EcliptCheckBox
    bool Horizon = true;         // HorizonBox
    bool Axes = false;           // AxesBox: the horizon's axes
    bool Stars = false;          // StarBox
    bool Planets = true;         // PlanetBox
    bool Zodiac = false;         // ZodiakBox
    bool Houses = false;         // HousBox
    bool Black = true;           // BlackButton: the background
    bool White = false;          // WhiteButton
    int Magnitude = 7;           // Magn: the faintest stars drawn, 0..7
    bool FixSun = false;         // SunBox: the Sun stays where it is on the screen
    int AxisBody = 0;            // AxesGroup: 0 none, 1..9 the Sun .. Neptune
};

class SkySettings : public shell::Settings<SkyValues> {
public:
    SkySettings();
    // What the sphere draws with (the coordinate system and the two great circles as the
    // sphere last took them: SkySphere::ReadSkySettings).
    SkyOptions Options() const;
};

struct CosmosValues {
    bool Grid = false;   // EqatorBox: the planetographic grid
    bool Surface = true; // ImageBox: the surface regions
};

class CosmosSettings : public shell::Settings<CosmosValues> {
public:
    CosmosSettings();
};

// The surface designer's ("ImgDes") values that the cosmos picture draws with; the designer
// binds to them when it is made (the spin edit by the designer itself).
struct SurfaceDesignValues {
    std::string RingColour = "11189177"; // SatRingEdit: Saturn's rings, a colour number
    bool ShowNumber = false;             // ShowNumbBox: the region's number on the globe
    int Region = 0;                      // NumSpinEdit: the region shown
};

class SurfaceDesignSettings : public shell::Settings<SurfaceDesignValues> {
public:
    SurfaceDesignSettings();
    // The ring colour as a colour; nothing for an empty text.
    std::optional<ui::Colour> RingColour() const;
};

// The 23 cosmos view states as the hidden memo "OrbitMemo" of the star-mark legend ("mStar")
// keeps them in the window state; the legend binds its memo here.
struct CosmosViewValues {
    std::vector<std::string> OrbitMemo;
};

class CosmosViewStates : public shell::Settings<CosmosViewValues> {
public:
    CosmosViewStates();
};

} // namespace qor
