// The window at the display scaling of the session (120, 144 or 192 DPI, set
// by scripts/wine-at-dpis.sh) and on monitors of other scalings, checked in
// the program's own process, where the controls' fonts can be read: every
// control in its place, every text on one line inside its control, no text
// over another, and Apply reachable with the mouse.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "app/fake_host.h"
#include "app/main_window.h"
#include "app/window_dpi.h"
#include "dpi_session.h"

namespace wexlor {
namespace {

using Control = MainWindow::Control;

constexpr Control kGroupBoxes[] = {Control::cdnGroup, Control::safeModeGroup};
constexpr Control kPushButtons[] = {Control::apply, Control::about};
struct RadioInGroup {
  Control radio;
  Control group;
};
constexpr RadioInGroup kRadioButtons[] = {
    {Control::akamai, Control::cdnGroup},          {Control::level3, Control::cdnGroup},
    {Control::auto_, Control::cdnGroup},           {Control::turo_off, Control::safeModeGroup},
    {Control::turo_on, Control::safeModeGroup},
};

// The monitors a window may move to: the usual scalings from 100% to 250%.
constexpr UINT kMonitorDpis[] = {96, 120, 144, 168, 192, 240};

// The control's rectangle in its window's client area.
RECT RectInWindow(HWND control) {
  RECT rect;
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

bool Overlap(const RECT& a, const RECT& b) {
  RECT common;
  return IntersectRect(&common, &a, &b) != FALSE;
}

std::string Describe(const RECT& rect) {
  return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ")-(" + std::to_string(rect.right) +
         ", " + std::to_string(rect.bottom) + ")";
}

HFONT FontOf(HWND control) {
  return reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
}

LOGFONTW Describe(HFONT font) {
  LOGFONTW description{};
  GetObjectW(font, sizeof(description), &description);
  return description;
}

// A control's text as it is drawn: its size in the control's own font, and
// where the control puts it.
struct DrawnText {
  std::wstring text;
  RECT rect;       // where it is drawn, in the window's client area
  RECT available;  // where it must stay to be drawn whole on one line
};

DrawnText DrawnTextOf(HWND control, UINT dpi) {
  DrawnText drawn;
  drawn.text.resize(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1);
  drawn.text.resize(static_cast<std::size_t>(GetWindowTextW(control, drawn.text.data(),
                                                            static_cast<int>(drawn.text.size()))));
  const HDC dc = GetDC(control);
  const HGDIOBJ previous = SelectObject(dc, FontOf(control));
  SIZE extent{};
  GetTextExtentPoint32W(dc, drawn.text.c_str(), static_cast<int>(drawn.text.size()), &extent);
  INT digitWidth = 0;
  GetCharWidth32W(dc, L'0', L'0', &digitWidth);
  SelectObject(dc, previous);
  ReleaseDC(control, dc);

  const RECT box = RectInWindow(control);
  const int width = box.right - box.left;
  const int height = box.bottom - box.top;
  const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
  if (type == BS_AUTORADIOBUTTON) {
    // Left-aligned after the round box, half a digit's width away from it,
    // and centred from top to bottom.
    const int left = box.left + GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi) + digitWidth / 2;
    const int top = box.top + (height - extent.cy) / 2;
    drawn.rect = {left, top, left + extent.cx, top + extent.cy};
    drawn.available = {left, box.top, box.right, box.bottom};
  } else if (type == BS_GROUPBOX) {
    // In the frame's top edge, a little in from its corners.
    const int inset = ScaleToDpi(7, dpi);
    drawn.rect = {box.left + inset, box.top, box.left + inset + extent.cx, box.top + extent.cy};
    drawn.available = {box.left + inset, box.top, box.right - inset, box.bottom};
  } else {
    // Centred inside the button's raised edge.
    const int edge = 2 * GetSystemMetricsForDpi(SM_CXEDGE, dpi);
    const int left = box.left + (width - extent.cx) / 2;
    const int top = box.top + (height - extent.cy) / 2;
    drawn.rect = {left, top, left + extent.cx, top + extent.cy};
    drawn.available = {box.left + edge, box.top + edge, box.right - edge, box.bottom - edge};
  }
  return drawn;
}

// Whole: every control where the user can see it, every text on one line
// inside its control, and no text over another. `clientAreaAtDpi` says
// whether the frame is drawn at `dpi`, as it is at the session's DPI; under
// Wine a window that is told it moved keeps the frame of the session.
void ExpectWhole(const MainWindow& window, UINT dpi, bool clientAreaAtDpi) {
  SCOPED_TRACE("at " + std::to_string(dpi) + " DPI");
  RECT client;
  GetClientRect(window.Handle(), &client);
  std::vector<DrawnText> texts;
  for (std::size_t i = 0; i < MainWindow::kControlCount; ++i) {
    const HWND control = window.ControlHandle(static_cast<Control>(i));
    const DrawnText drawn = DrawnTextOf(control, dpi);
    if (clientAreaAtDpi) {
      EXPECT_TRUE(Contains(client, RectInWindow(control)))
          << "control " << i << " at " << Describe(RectInWindow(control)) << " leaves the client area "
          << Describe(client);
    }
    EXPECT_TRUE(Contains(drawn.available, drawn.rect))
        << "the text of control " << i << " needs " << Describe(drawn.rect) << " but has " << Describe(drawn.available)
        << ": it wraps or is cut";
    texts.push_back(drawn);
  }
  for (const RadioInGroup& button : kRadioButtons) {
    const RECT radio = RectInWindow(window.ControlHandle(button.radio));
    const RECT group = RectInWindow(window.ControlHandle(button.group));
    EXPECT_TRUE(Contains(group, radio)) << "radio button " << static_cast<int>(button.radio) << " at "
                                        << Describe(radio) << " leaves its group box " << Describe(group);
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      EXPECT_FALSE(Overlap(texts[i].rect, texts[j].rect))
          << "the texts of controls " << i << " and " << j << " overlap: " << Describe(texts[i].rect) << " and "
          << Describe(texts[j].rect);
    }
  }
}

class WindowAtSessionDpi : public ::testing::Test {
 protected:
  void SetUp() override {
    dpi_ = dpi::SessionDpi();
    ASSERT_NE(dpi_, 0u) << "run through scripts/wine-at-dpis.sh, which sets the DPI and says which";
    const HDC screen = GetDC(nullptr);
    const int screenDpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    ASSERT_EQ(screenDpi, static_cast<int>(dpi_)) << "the session does not run at the DPI it claims";

    const INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    ASSERT_TRUE(window_.Create(GetModuleHandleW(nullptr), SW_SHOWNORMAL));
    ASSERT_EQ(GetDpiForWindow(window_.Handle()), dpi_) << "the window does not run at the session's DPI";
    host_.registry["SOFTWARE\\Classes\\origin\\shell\\open\\command\\"] = "\"D:\\Origin\\Origin.exe\" \"%1\"";
  }

  HWND Handle(Control control) const { return window_.ControlHandle(control); }

  // What Windows does when the user drags the window onto a monitor of
  // another scaling: it asks for the size there, then tells the window.
  RECT MoveToMonitorAt(UINT dpi) {
    SIZE size{};
    SendMessageW(window_.Handle(), WM_GETDPISCALEDSIZE, dpi, reinterpret_cast<LPARAM>(&size));
    RECT now;
    GetWindowRect(window_.Handle(), &now);
    RECT suggested{now.left, now.top, now.left + size.cx, now.top + size.cy};
    SendMessageW(window_.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    return suggested;
  }

  UINT dpi_ = 0;
  testing::FakeHost host_;
  MainWindow window_{host_};
};

// A setting of the program's manifest as the loader read it, under the
// namespace in which Windows looks for it; empty when it finds none there.
std::wstring ManifestSetting(const wchar_t* space, const wchar_t* name) {
  wchar_t value[256] = L"";
  if (!QueryActCtxSettingsW(0, nullptr, space, name, value, std::size(value), nullptr)) return {};
  return value;
}

// Wine 8 treats every program as per-monitor aware, manifest or not, so the
// declaration itself is what can be checked here.
TEST(ProgramManifest, AsksForPerMonitorAwarenessAndTheSystemsDpiWhereThatIsUnknown) {
  EXPECT_EQ(ManifestSetting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"),
            L"PerMonitorV2, System");
  EXPECT_EQ(ManifestSetting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"), L"true");
}

TEST_F(WindowAtSessionDpi, IsWhole) {
  ExpectWhole(window_, dpi_, true);
}

TEST_F(WindowAtSessionDpi, GrowsWithTheDpiCentredOnTheScreen) {
  RECT window;
  GetWindowRect(window_.Handle(), &window);
  EXPECT_EQ(window.left, (GetSystemMetrics(SM_CXSCREEN) - (window.right - window.left)) / 2);
  EXPECT_EQ(window.top, (GetSystemMetrics(SM_CYSCREEN) - (window.bottom - window.top)) / 2);
  // Apply and About touch, as they do at 96 DPI.
  const RECT apply = RectInWindow(Handle(Control::apply));
  const RECT about = RectInWindow(Handle(Control::about));
  EXPECT_EQ(apply.right, about.left);
  EXPECT_EQ(apply.bottom - apply.top, MulDiv(32, static_cast<int>(dpi_), 96));
  EXPECT_EQ(about.right - apply.left, MulDiv(128, static_cast<int>(dpi_), 96));
  RECT client;
  GetClientRect(window_.Handle(), &client);
  RECT frameAt96{0, 0, 0, 0};
  AdjustWindowRectExForDpi(&frameAt96, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, FALSE, 0, 96);
  const int clientWidthAt96 = 152 - (frameAt96.right - frameAt96.left);
  const int clientHeightAt96 = 301 - (frameAt96.bottom - frameAt96.top);
  EXPECT_NEAR(client.right, MulDiv(clientWidthAt96, static_cast<int>(dpi_), 96), 1);
  EXPECT_NEAR(client.bottom, MulDiv(clientHeightAt96, static_cast<int>(dpi_), 96), 1);
}

TEST_F(WindowAtSessionDpi, ApplyRunsOnAMouseClickInTheMiddleOfItsButton) {
  RECT apply;
  GetWindowRect(Handle(Control::apply), &apply);
  const POINT middle = dpi::CentreOf(apply);
  ASSERT_EQ(WindowFromPoint(middle), Handle(Control::apply)) << "something covers Apply";
  ASSERT_TRUE(dpi::ClickAt(middle));
  const DWORD deadline = GetTickCount() + 5000;
  while (host_.profileWrites.empty() && GetTickCount() < deadline) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(10);
  }
  ASSERT_EQ(host_.profileWrites.size(), 1u) << "the click did not reach Apply";
  EXPECT_EQ(host_.profileWrites[0].value, std::optional<Text>("akamai"));
}

TEST_F(WindowAtSessionDpi, StaysWholeOnMonitorsOfEveryScaling) {
  // Under Wine the window keeps the smallest width of a window with a title
  // bar at the session's DPI, wider than the window is on a monitor at a lower
  // scaling.
  const int narrowest = GetSystemMetrics(SM_CXMINTRACK);
  for (UINT dpi : kMonitorDpis) {
    const RECT suggested = MoveToMonitorAt(dpi);
    RECT now;
    GetWindowRect(window_.Handle(), &now);
    const RECT expected{suggested.left, suggested.top,
                        suggested.left + std::max<int>(suggested.right - suggested.left, narrowest), suggested.bottom};
    EXPECT_TRUE(EqualRect(&now, &expected)) << "at " << dpi << " DPI the window is at " << Describe(now)
                                            << ", not at the suggested " << Describe(suggested);
    ExpectWhole(window_, dpi, false);
  }
}

TEST_F(WindowAtSessionDpi, OnAMonitorAt96DpiTheLayoutIsTheOneDrawnFor96Dpi) {
  const RECT suggested = MoveToMonitorAt(96);
  EXPECT_EQ(suggested.right - suggested.left, 152);
  EXPECT_EQ(suggested.bottom - suggested.top, 301);
  const struct {
    Control control;
    RECT rect;
  } expected[] = {
      {Control::cdnGroup, {8, 8, 136, 136}},       {Control::akamai, {22, 19, 126, 51}},
      {Control::level3, {22, 53, 126, 85}},        {Control::auto_, {22, 92, 126, 124}},
      {Control::safeModeGroup, {8, 144, 136, 224}}, {Control::turo_off, {16, 160, 128, 192}},
      {Control::turo_on, {16, 184, 88, 216}},      {Control::apply, {8, 231, 88, 263}},
      {Control::about, {88, 231, 136, 263}},
  };
  for (const auto& c : expected) {
    const RECT actual = RectInWindow(Handle(c.control));
    EXPECT_TRUE(EqualRect(&actual, &c.rect)) << "control " << static_cast<int>(c.control) << " at "
                                              << Describe(actual) << ", drawn for " << Describe(c.rect);
  }
}

TEST_F(WindowAtSessionDpi, TheFontFollowsTheDpiAndGoesWithTheWindow) {
  const LOGFONTW stock = Describe(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  for (UINT dpi : {dpi_, dpi_ * 2, 96u}) {
    if (dpi != dpi_) MoveToMonitorAt(dpi);
    const HFONT font = FontOf(Handle(Control::akamai));
    for (std::size_t i = 0; i < MainWindow::kControlCount; ++i) {
      EXPECT_EQ(FontOf(window_.ControlHandle(static_cast<Control>(i))), font) << "control " << i;
    }
    // The stock font is made for the session's DPI.
    const LOGFONTW used = Describe(font);
    EXPECT_EQ(std::wstring(used.lfFaceName), std::wstring(stock.lfFaceName)) << dpi << " DPI";
    EXPECT_NEAR(used.lfHeight, MulDiv(stock.lfHeight, static_cast<int>(dpi), static_cast<int>(dpi_)), 1)
        << dpi << " DPI";
  }

  // The font made for 96 DPI is deleted once the window leaves that monitor,
  // and the one for the next monitor when the window goes.
  const HFONT madeFor96 = FontOf(Handle(Control::akamai));
  MoveToMonitorAt(dpi_ * 2);
  const HFONT madeForDouble = FontOf(Handle(Control::akamai));
  EXPECT_EQ(GetObjectType(madeFor96), 0u) << "the font for 96 DPI was left behind";
  ASSERT_EQ(GetObjectType(madeForDouble), static_cast<DWORD>(OBJ_FONT));
  DestroyWindow(window_.Handle());
  EXPECT_EQ(GetObjectType(madeForDouble), 0u) << "the font outlived the window";
}

TEST_F(WindowAtSessionDpi, AsksForTheSizeItWouldStartWithOnEachMonitor) {
  RECT now;
  GetWindowRect(window_.Handle(), &now);
  SIZE here{};
  SendMessageW(window_.Handle(), WM_GETDPISCALEDSIZE, dpi_, reinterpret_cast<LPARAM>(&here));
  EXPECT_EQ(here.cx, now.right - now.left);
  EXPECT_EQ(here.cy, now.bottom - now.top);
  SIZE at96{};
  SendMessageW(window_.Handle(), WM_GETDPISCALEDSIZE, 96, reinterpret_cast<LPARAM>(&at96));
  EXPECT_EQ(at96.cx, 152);
  EXPECT_EQ(at96.cy, 301);
}

}  // namespace
}  // namespace wexlor
