#include "app/main_window.h"

#include "app/click_handlers.h"
#include "app/messages.h"
#include "app/window_dpi.h"
#include "host/wide_text.h"

#include <iterator>
#include <optional>
#include <utility>

namespace wexlor {
namespace {

constexpr wchar_t kWindowClass[] = L"WexlorMainWindow";
// At 96 DPI, frame and title bar included.
constexpr SIZE kWindowSize{152, 301};
// A fixed frame with only the system menu's close box: no resizing,
// minimising or maximising.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;

// IDs 1 and 2 are IDOK and IDCANCEL, which dialog navigation sends for Enter
// and Esc; the controls keep clear of them.
constexpr int kFirstControlId = 100;

using Control = MainWindow::Control;

struct ControlLayout {
  Control control;
  DWORD style;
  // Radio buttons are placed relative to their group box; they are still
  // children of the window so that their clicks and grouping stay ordinary.
  std::optional<Control> container;
  int left, top, width, height;  // at 96 DPI
  const char* text;              // UTF-8, like every user text
};

// In creation order, which is also the tab order, and indexed by Control.
// WS_GROUP starts each group of radio buttons and ends the one before it.
constexpr ControlLayout kControls[] = {
    {Control::cdnGroup, BS_GROUPBOX | WS_GROUP, std::nullopt, 8, 8, 128, 128, messages::kCdnGroup},
    {Control::akamai, BS_AUTORADIOBUTTON | BS_MULTILINE | WS_GROUP | WS_TABSTOP, Control::cdnGroup, 14, 11, 104, 32,
     messages::kAkamaiButton},
    {Control::level3, BS_AUTORADIOBUTTON | BS_MULTILINE, Control::cdnGroup, 14, 45, 104, 32, messages::kLevel3Button},
    {Control::auto_, BS_AUTORADIOBUTTON | BS_MULTILINE, Control::cdnGroup, 14, 84, 104, 32, messages::kAutoButton},
    {Control::safeModeGroup, BS_GROUPBOX | WS_GROUP, std::nullopt, 8, 144, 128, 80, messages::kSafeModeGroup},
    {Control::turo_off, BS_AUTORADIOBUTTON | BS_MULTILINE | WS_GROUP | WS_TABSTOP, Control::safeModeGroup, 8, 16, 112,
     32, messages::kSafeModeOffButton},
    {Control::turo_on, BS_AUTORADIOBUTTON | BS_MULTILINE, Control::safeModeGroup, 8, 40, 72, 32,
     messages::kSafeModeOnButton},
    {Control::apply, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, std::nullopt, 8, 231, 80, 32, messages::kApplyButton},
    {Control::about, BS_PUSHBUTTON | WS_TABSTOP, std::nullopt, 88, 231, 48, 32, messages::kAboutButton},
};
static_assert(std::size(kControls) == MainWindow::kControlCount);

constexpr bool TableFollowsControlOrder() {
  for (std::size_t i = 0; i < std::size(kControls); ++i) {
    if (static_cast<std::size_t>(kControls[i].control) != i) return false;
  }
  return true;
}
static_assert(TableFollowsControlOrder());

constexpr const ControlLayout& LayoutOf(Control control) {
  return kControls[static_cast<std::size_t>(control)];
}

// The control's rectangle in the window's client area at `dpi`.
RECT ControlRect(const ControlLayout& layout, UINT dpi) {
  int left = layout.left;
  int top = layout.top;
  if (layout.container) {
    left += LayoutOf(*layout.container).left;
    top += LayoutOf(*layout.container).top;
  }
  return ScaleToDpi(RECT{left, top, left + layout.width, top + layout.height}, dpi);
}

constexpr int ControlId(Control control) {
  return kFirstControlId + static_cast<int>(control);
}

Control RadioControl(RadioButton button) {
  switch (button) {
    case RadioButton::akamai: return Control::akamai;
    case RadioButton::level3: return Control::level3;
    case RadioButton::auto_: return Control::auto_;
    case RadioButton::turo_off: return Control::turo_off;
    case RadioButton::turo_on: return Control::turo_on;
  }
  return Control::akamai;
}

// The texts are UTF-8; the wide calls show them right whatever the system's
// ANSI code page is.
std::wstring ScreenText(const char* text) {
  return WideFromUtf8(text);
}

}  // namespace

bool MainWindow::Create(HINSTANCE instance, int showCommand) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &MainWindow::WindowProcedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;

  // Made at the origin, which lies on the primary screen, the window takes
  // that screen's DPI; its size and place follow from it.
  window_ = CreateWindowExW(0, kWindowClass, ScreenText(messages::kWindowTitle).c_str(), kWindowStyle, 0, 0,
                            kWindowSize.cx, kWindowSize.cy, nullptr, nullptr, instance, this);
  if (!window_) return false;
  const UINT dpi = WindowDpi(window_);
  const SIZE size = ScaleWindowSizeToDpi(kWindowSize, kWindowStyle, dpi);
  SetWindowPos(window_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);

  CreateControls(instance);
  LayOutControls(dpi);
  SendMessageW(ControlHandle(Control::akamai), BM_SETCHECK, BST_CHECKED, 0);
  SendMessageW(ControlHandle(Control::turo_off), BM_SETCHECK, BST_CHECKED, 0);
  ShowWindow(window_, showCommand);
  UpdateWindow(window_);
  return true;
}

MainWindow::~MainWindow() {
  if (window_) DestroyWindow(window_);
}

void MainWindow::CreateControls(HINSTANCE instance) {
  for (const ControlLayout& layout : kControls) {
    controls_[static_cast<std::size_t>(layout.control)] = CreateWindowExW(
        0, L"BUTTON", ScreenText(layout.text).c_str(), WS_CHILD | WS_VISIBLE | layout.style, 0, 0, 0, 0, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(layout.control))), instance, nullptr);
  }
}

void MainWindow::LayOutControls(UINT dpi) {
  GuiFont font(dpi);
  for (const ControlLayout& layout : kControls) {
    const HWND control = ControlHandle(layout.control);
    const RECT rect = ControlRect(layout, dpi);
    SetWindowPos(control, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.Handle()), TRUE);
  }
  // The font the controls had until now is deleted only once none uses it.
  font_ = std::move(font);
}

void MainWindow::RunMessageLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Dialog navigation gives the window Tab, the arrow keys, Enter and Esc.
    if (IsDialogMessageW(window_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool MainWindow::IsSelected(RadioButton button) const {
  return SendMessageW(ControlHandle(RadioControl(button)), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

LRESULT CALLBACK MainWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  return self->HandleMessage(window, message, wParam, lParam);
}

LRESULT MainWindow::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
          case ControlId(Control::apply):
            OnApplyClicked(host_, *this);
            // The message boxes have no owner, so closing the last one leaves
            // no window of ours active; take the activation back, as a dialog's
            // owner gets it, and with it the focus.
            SetForegroundWindow(window);
            return 0;
          case ControlId(Control::about):
            OnAboutClicked(host_);
            return 0;
          case IDOK:
            // Dialog navigation turns Enter into IDOK; as in a dialog, it
            // presses the push button that has the focus.
            PressFocusedPushButton();
            return 0;
          case IDCANCEL:
            DestroyWindow(window);
            return 0;
        }
      }
      break;
    case WM_ACTIVATE:
      // As in a dialog, the focus leaves with the window and comes back to
      // the control that had it; the first time that is the first radio button.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (IsChild(window, focus)) focusedControl_ = focus;
      } else {
        SetFocus(focusedControl_ ? focusedControl_ : ControlHandle(Control::akamai));
      }
      return 0;
    case WM_GETDPISCALEDSIZE:
      // Moving to a monitor of another scaling, the window asks for the size
      // that its layout has there rather than the frame scaled as a whole.
      *reinterpret_cast<SIZE*>(lParam) = ScaleWindowSizeToDpi(kWindowSize, kWindowStyle, static_cast<UINT>(wParam));
      return TRUE;
    case WM_DPICHANGED: {
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      LayOutControls(LOWORD(wParam));
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      window_ = nullptr;
      // The controls are gone by now, and with them the last use of the font.
      font_ = GuiFont();
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void MainWindow::PressFocusedPushButton() {
  HWND focus = GetFocus();
  if (!IsChild(window_, focus)) return;
  if (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    SendMessageW(focus, BM_CLICK, 0, 0);
  }
}

}  // namespace wexlor
