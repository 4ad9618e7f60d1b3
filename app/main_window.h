#pragma once

#include <windows.h>

#include <array>

#include "app/gui_font.h"
#include "app/selection.h"
#include "host/host_services.h"

namespace wexlor {

// The switcher's one window: two groups of radio buttons, Apply and About.
class MainWindow final : public Selection {
 public:
  enum class Control { cdnGroup, akamai, level3, auto_, safeModeGroup, turo_off, turo_on, apply, about };
  static constexpr std::size_t kControlCount = 9;

  explicit MainWindow(HostServices& host) : host_(host) {}
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;
  ~MainWindow() override;

  // Creates the window and its controls with the initial selection, centred on
  // the primary screen and laid out for that screen's DPI, and shows it.
  bool Create(HINSTANCE instance, int showCommand);

  // Runs until the window is destroyed.
  void RunMessageLoop();

  bool IsSelected(RadioButton button) const override;

  HWND Handle() const { return window_; }
  HWND ControlHandle(Control control) const { return controls_[static_cast<std::size_t>(control)]; }

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls(HINSTANCE instance);
  // Places the controls and gives them the font for `dpi`.
  void LayOutControls(UINT dpi);
  void PressFocusedPushButton();

  HostServices& host_;
  HWND window_ = nullptr;
  std::array<HWND, kControlCount> controls_{};
  HWND focusedControl_ = nullptr;  // while the window is inactive
  GuiFont font_;                    // the controls' font; goes with the window
};

}  // namespace wexlor
