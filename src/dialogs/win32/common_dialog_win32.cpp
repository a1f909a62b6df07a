#include "dialogs/win32/common_dialog_win32.h"

#include <windows.h>
#include <cderr.h>
#include <commdlg.h>

#include "foundation/win32/system_function.h"

namespace pemka {

void Win32CommonDlg::ShowColor() {
  // Sixteen white custom colours, new at every opening: nothing is kept between openings.
  COLORREF customColours[16];
  for (COLORREF& colour : customColours) colour = 0x00FFFFFF;

  CHOOSECOLORW chooser{};
  // The record's size in this build: a fixed 32-bit size is refused by the 64-bit system.
  chooser.lStructSize = sizeof(CHOOSECOLORW);
  chooser.hwndOwner = Form ? backend_.WindowOf(*Form) : nullptr;
  chooser.hInstance = reinterpret_cast<HWND>(GetModuleHandleW(nullptr));
  chooser.rgbResult = Color;
  chooser.lpCustColors = customColours;
  chooser.Flags = flags;
  // comdlg32 is loaded at the first opening (see system_function.h).
  const auto choose = win32::Late<win32::kChooseColorW>();
  const auto lastError = win32::Late<win32::kCommDlgExtendedError>();
  if (choose && choose(&chooser)) {
    cancelButton_ = false;
    Color = chooser.rgbResult;
  } else {
    errNumber_ = lastError ? lastError() : CDERR_INITIALIZATION;
    cancelButton_ = true;
    // Windows leaves rgbResult alone when the chooser is cancelled; some implementations write
    // the colour being edited into it as the user goes. Either way a cancelled chooser gives the
    // starting colour back.
  }
}

}  // namespace pemka
