// Virtual-key codes: the keys as the windows see them and as the core's typing rules (the
// fixed-shape entry fields) take them. Plain constants, so code without Qt shares them.
#pragma once

namespace qor {

// Virtual-key codes the windows use. Letters and digits are their upper-case ASCII codes
// ('A' = 65, '0' = 48).
namespace vk {
constexpr int Back = 8, Tab = 9, Return = 13, ShiftKey = 16, Control = 17, Menu = 18, Pause = 19,
              Escape = 27, Space = 32, Prior = 33, Next = 34, End = 35, Home = 36, Left = 37,
              Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46, Numpad0 = 96,
              Multiply = 106, Add = 107, Subtract = 109, Decimal = 110, Divide = 111, F1 = 112,
              F12 = 123, OemSemicolon = 186, OemPlus = 187, OemComma = 188, OemMinus = 189,
              OemPeriod = 190, OemSlash = 191, OemTilde = 192, OemOpenBracket = 219,
              OemBackslash = 220, OemCloseBracket = 221, OemQuote = 222;
}

} // namespace qor
