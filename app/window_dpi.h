#pragma once

#include <windows.h>

// The window's layout is drawn for 96 DPI; at other display scalings every
// length grows with the DPI that the window is shown at.
namespace wexlor {

constexpr UINT kLayoutDpi = 96;

// The DPI of the monitor that `window` is on, where Windows tells it apart
// (Windows 10 1607 and later); before that, the system's DPI, which is then
// the DPI of every window.
UINT WindowDpi(HWND window);

// The DPI that the system's own fonts and metrics are made for.
UINT SystemDpi();

// A length of the 96-DPI layout at `dpi`.
int ScaleToDpi(int length, UINT dpi);

// A rectangle of the 96-DPI layout at `dpi`. Each edge is scaled on its own,
// so that controls that touch at 96 DPI still touch.
RECT ScaleToDpi(const RECT& rect, UINT dpi);

// The outer size at `dpi` of a window whose outer size at 96 DPI, frame and
// title bar included, is `sizeAt96`: its client area grows with the DPI, and
// the frame is what the system draws at that DPI.
SIZE ScaleWindowSizeToDpi(SIZE sizeAt96, DWORD style, UINT dpi);

}  // namespace wexlor
