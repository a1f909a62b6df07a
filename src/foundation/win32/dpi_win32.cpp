#include "foundation/win32/dpi_win32.h"

#include "foundation/win32/scoped_gdi.h"

namespace pemka::win32 {

int ScreenDpi() {
  WindowDC screen(nullptr);
  int dpi = screen ? GetDeviceCaps(screen.get(), LOGPIXELSX) : 96;
  return dpi > 0 ? dpi : 96;
}

int WindowDpi(HWND hwnd) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto getDpi = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (getDpi && hwnd) {
    if (UINT dpi = getDpi(hwnd)) return static_cast<int>(dpi);
  }
  return ScreenDpi();
}

}  // namespace pemka::win32
