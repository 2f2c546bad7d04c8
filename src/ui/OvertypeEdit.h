// A fixed-shape entry field typed in overtype mode (the birth data's date, time, zone and
// place, the own place's, the calculator's angles): one key applied to the edit by the core's
// typing rules.
#pragma once

#include "core/BirthFields.h"

#include <functional>

namespace qor::ui {

class TEdit;

// One key typed into a fixed-shape edit: `caret` is the edit's 1-based caret, which the window
// keeps; a key the field takes is cleared.
void OvertypeEditKey(TEdit* e, FieldShape shape, int& caret, int& key);

// Makes `e` such a field: Qt's own editing off, every key but those that leave the field or
// ask for help typed by OvertypeEditKey, the caret at the start on entering it or a click.
// `caret` lives in the window (one for all its fields: one has the focus at a time); `typed`,
// when given, runs after a key changed the text. The window sets OnExit for its check.
void MakeOvertypeField(TEdit* e, FieldShape shape, int& caret, std::function<void()> typed = {});

} // namespace qor::ui
