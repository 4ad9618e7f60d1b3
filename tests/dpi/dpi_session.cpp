#include "dpi_session.h"

#include <cstdlib>

namespace wexlor::dpi {

UINT SessionDpi() {
  const char* dpi = std::getenv("WEXLOR_DPI");
  return dpi ? static_cast<UINT>(std::strtoul(dpi, nullptr, 10)) : 0;
}

bool ClickAt(POINT point) {
  // Each event carries the place, so that none lands where the pointer was
  // before: absolute coordinates run from 0 to 65535 across the primary screen.
  const LONG x = MulDiv(point.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  const LONG y = MulDiv(point.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  INPUT inputs[3]{};
  const DWORD buttons[] = {0, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
  for (int i = 0; i < 3; ++i) {
    inputs[i].type = INPUT_MOUSE;
    inputs[i].mi.dx = x;
    inputs[i].mi.dy = y;
    inputs[i].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons[i];
  }
  return SendInput(3, inputs, sizeof(INPUT)) == 3;
}

POINT CentreOf(const RECT& rect) {
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

}  // namespace wexlor::dpi
