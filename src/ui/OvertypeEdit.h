// A fixed-shape entry field typed in overtype mode (the birth data's date, time, zone and
// place, the own place's): one key applied to the edit by the core's typing rules.
#pragma once

#include "core/BirthFields.h"

namespace qor::ui {

class TEdit;

// One key typed into a fixed-shape edit: `caret` is the edit's 1-based caret, which the window
// keeps; a key the field takes is cleared.
void OvertypeEditKey(TEdit* e, FieldShape shape, int& caret, int& key);

} // namespace qor::ui
