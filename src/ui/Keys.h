// Keys and mouse buttons as the windows see them: virtual-key codes, the shift state and the
// mouse button of a mouse event.
#pragma once

#include "core/KeyCodes.h"

#include <Qt>

class QKeyEvent;

namespace qor::ui {

// Members of the shift state of a key or mouse event (a bit set).
enum ShiftBits : unsigned {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64,
};
using Shift = unsigned;

enum class MouseButton { Left, Right, Middle };

// Results of a window shown modally.
enum ModalResults { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// Virtual-key codes (core/KeyCodes.h), as the windows see them.
namespace vk = ::qor::vk;

// The virtual-key code of a key event, 0 when it has none. Letters are taken by the key's
// place on the keyboard, so a Cyrillic letter gives the code of the Latin letter on the same
// key ("Ф" gives 'A').
int VirtualKeyOf(const QKeyEvent& e);
// The same from a Qt key and the text it typed.
int VirtualKeyOf(int qtKey, char16_t typed, bool keypad);

Shift ShiftOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons = Qt::NoButton);

} // namespace qor::ui
