/*
 * WindowDpi asks the per-window function found at run time and falls back to ScreenDpi, which
 * reads the screen's context; a zero or unreadable answer becomes 96.
 */
#include "foundation/win32/dpi_win32.h"

#include "foundation/win32/scoped_gdi.h"
#include "foundation/win32/system_function.h"

namespace pemka::win32 {

int ScreenDpi() {
  WindowDC screen(nullptr);
  int dpi = screen ? GetDeviceCaps(screen.get(), LOGPIXELSX) : 96;
  return dpi > 0 ? dpi : 96;
}

int WindowDpi(HWND hwnd) {
  const auto getDpi = Late<kGetDpiForWindow>();
  if (getDpi && hwnd) {
    if (UINT dpi = getDpi(hwnd)) return static_cast<int>(dpi);
  }
  return ScreenDpi();
}

}  // namespace pemka::win32
