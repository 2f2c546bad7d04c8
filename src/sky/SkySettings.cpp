/*
 * Declares each model's fields under the names of the window controls they bind to, and converts
 * the sky values into SkyOptions for drawing. Options clamps System to 0..2 and AxisBody to at
 * least 0. For example, a stored System of 5 draws as 2 (ecliptic) and an AxisBody of -1 as 0 (no
 * axes).
 */
#include "sky/SkySettings.h"

#include "core/Formats.h"
#include "core/Text.h"

#include <algorithm>

namespace qor {

SkySettings::SkySettings() : Settings("sky") {
    Declare("SystemRadioGroup", v_.System);
    Declare("ViewGroup", v_.View);
    Declare("EquatCheckBox", v_.Equator);
    Declare("EcliptCheckBox", v_.Ecliptic);
    Declare("HorizonBox", v_.Horizon);
    Declare("AxesBox", v_.Axes);
    Declare("StarBox", v_.Stars);
    Declare("PlanetBox", v_.Planets);
    Declare("ZodiakBox", v_.Zodiac);
    Declare("HousBox", v_.Houses);
    Declare("BlackButton", v_.Black);
    Declare("WhiteButton", v_.White);
    // The spin edit is bound by its window (the forms layer binds no spin edit).
    Declare("Magn", v_.Magnitude);
    Declare("SunBox", v_.FixSun);
    Declare("AxesGroup", v_.AxisBody);
}

SkyOptions SkySettings::Options() const {
    SkyOptions o;
    o.System = std::clamp(v_.System, 0, 2);
    o.Equator = v_.Equator;
    o.Ecliptic = v_.Ecliptic;
    // A View of 1 means from outside; any other value draws from inside. Only White reaches the
    // options, and Black is kept for its radio button.
    o.Outside = v_.View == 1;
    o.Horizon = v_.Horizon;
    o.Axes = v_.Axes;
    o.Stars = v_.Stars;
    o.Planets = v_.Planets;
    o.Zodiac = v_.Zodiac;
    o.Houses = v_.Houses;
    o.White = v_.White;
    o.Magn = v_.Magnitude;
    o.AxisBody = std::max(0, v_.AxisBody);
    return o;
}

CosmosSettings::CosmosSettings() : Settings("OrbitSet") {
    Declare("EqatorBox", v_.Grid);
    Declare("ImageBox", v_.Surface);
}

SurfaceDesignSettings::SurfaceDesignSettings() : Settings("ImgDes") {
    Declare("SatRingEdit", v_.RingColour);
    Declare("ShowNumbBox", v_.ShowNumber);
    Declare("NumSpinEdit", v_.Region);
}

std::optional<ui::Colour> SurfaceDesignSettings::RingColour() const {
    // The colour text is trimmed first. An empty result gives nothing; otherwise StrToIntDef0
    // converts it, so the default "11189177" gives the colour number 11189177.
    const std::string ring = Trim(v_.RingColour);
    if (ring.empty()) return std::nullopt;
    return static_cast<ui::Colour>(StrToIntDef0(ring));
}

CosmosViewStates::CosmosViewStates() : Settings("mStar") {
    Declare("OrbitMemo", v_.OrbitMemo);
}

} // namespace qor
