#include <windows.h>
#include <commctrl.h>

#include "app/dll_search_path.h"
#include "app/main_window.h"
#include "host/win32_host_services.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  wexlor::RestrictDllSearchToSystemDirectory();

  // Loads the common controls so the manifest's visual styles apply to the buttons.
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  wexlor::Win32HostServices host;
  wexlor::MainWindow window(host);
  if (window.Create(instance, showCommand)) window.RunMessageLoop();
  return 0;
}
