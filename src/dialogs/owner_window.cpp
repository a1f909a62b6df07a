/*
 * Takes the main window out of the topmost band around a modal dialog and puts it back afterwards,
 * each step only when flgTopMost is set.
 */
#include "dialogs/owner_window.h"

#include "foundation/win_constants.h"

namespace pemka {

namespace {
// The zero coordinates passed with these flags are ignored, so the window keeps its place and
// size.
constexpr std::uint32_t kShowInPlace = win::kSwpNoSize | win::kSwpNoMove | win::kSwpShowWindow;
}

void PrepareOwnerForDialog(const ProgramState& program, WindowSystem& windows, WindowHandle main) {
  if (program.flgTopMost) windows.SetWindowPos(main, win::kHwndNoTopmost, 0, 0, 0, 0, kShowInPlace);
  if (windows.IsIconic(main)) windows.ShowWindow(main, win::kSwRestore);
}

void RestoreOwnerTopMost(const ProgramState& program, WindowSystem& windows, WindowHandle main) {
  if (program.flgTopMost) windows.SetWindowPos(main, win::kHwndTopmost, 0, 0, 0, 0, kShowInPlace);
}

}  // namespace pemka
