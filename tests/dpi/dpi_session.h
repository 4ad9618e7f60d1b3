#pragma once

#include <windows.h>

// What the tests at other display scalings share: the DPI the session was
// started with, and a mouse to click with.
namespace wexlor::dpi {

// The DPI that scripts/wine-at-dpis.sh gave this Wine session (WEXLOR_DPI);
// 0 when the program was started some other way.
UINT SessionDpi();

// Presses and releases the left mouse button at `point` on the screen, as the
// user's mouse would: the click goes to whatever window is shown there.
bool ClickAt(POINT point);

POINT CentreOf(const RECT& rect);

}  // namespace wexlor::dpi
