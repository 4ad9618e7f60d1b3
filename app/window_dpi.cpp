#include "app/window_dpi.h"

#include "app/system_function.h"

namespace wexlor {
namespace {

// Windows 10 1607 and later.
using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

// What the frame and title bar add to the client area's width and height.
SIZE FrameSize(DWORD style, UINT dpi) {
  static const auto adjustForDpi =
      SystemFunction<AdjustWindowRectExForDpiFunction>(L"user32.dll", "AdjustWindowRectExForDpi");
  RECT frame{};
  if (adjustForDpi && adjustForDpi(&frame, style, FALSE, 0, dpi)) {
    return {frame.right - frame.left, frame.bottom - frame.top};
  }
  // Before Windows 10 1607 the system draws frames at its own DPI only, which
  // is then every window's DPI; other DPIs are estimated from it.
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  const UINT systemDpi = SystemDpi();
  return {MulDiv(frame.right - frame.left, static_cast<int>(dpi), static_cast<int>(systemDpi)),
          MulDiv(frame.bottom - frame.top, static_cast<int>(dpi), static_cast<int>(systemDpi))};
}

}  // namespace

UINT WindowDpi(HWND window) {
  static const auto getDpiForWindow = SystemFunction<GetDpiForWindowFunction>(L"user32.dll", "GetDpiForWindow");
  if (getDpiForWindow) {
    if (const UINT dpi = getDpiForWindow(window)) return dpi;
  }
  return SystemDpi();
}

UINT SystemDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kLayoutDpi;
}

int ScaleToDpi(int length, UINT dpi) {
  return MulDiv(length, static_cast<int>(dpi), static_cast<int>(kLayoutDpi));
}

RECT ScaleToDpi(const RECT& rect, UINT dpi) {
  return {ScaleToDpi(rect.left, dpi), ScaleToDpi(rect.top, dpi), ScaleToDpi(rect.right, dpi),
          ScaleToDpi(rect.bottom, dpi)};
}

SIZE ScaleWindowSizeToDpi(SIZE sizeAt96, DWORD style, UINT dpi) {
  const SIZE frameAt96 = FrameSize(style, kLayoutDpi);
  const SIZE frame = FrameSize(style, dpi);
  return {ScaleToDpi(sizeAt96.cx - frameAt96.cx, dpi) + frame.cx,
          ScaleToDpi(sizeAt96.cy - frameAt96.cy, dpi) + frame.cy};
}

}  // namespace wexlor
