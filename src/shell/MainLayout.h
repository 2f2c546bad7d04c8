// The main window's default layout by the screen's width: its place and size, the wheel's
// fields and the drawings' font size. A screen wider than 1024 pixels gets the window at two
// thirds of its free area, centred.
#pragma once

namespace qor::shell {

class Program;

// At the first start a wide screen is told that the layout can be changed; later calls wait a
// second and lay the window out again.
void LayoutMainControls(Program& p, bool firstStart);

} // namespace qor::shell
