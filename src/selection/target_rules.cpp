#include "selection/target_rules.h"

#include <string_view>

#include "foundation/win_constants.h"

namespace pemka {

namespace {

bool IsShellClass(std::string_view name) {
  for (std::string_view shell :
       {"#32769", "Progman", "WorkerW", "Shell_TrayWnd", "Shell_SecondaryTrayWnd"})
    if (name == shell) return true;
  return false;
}

// The classes of the main window and the dialogs ("PemkaForm" with the number of their icon)
// and of the highlight frame.
bool IsPemkaClass(std::string_view name) {
  constexpr std::string_view form = "PemkaForm";
  if (name == "PemkaFrame") return true;
  if (name.substr(0, form.size()) != form) return false;
  for (char c : name.substr(form.size()))
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

WindowHandle RootWindowOf(WindowSystem& windows, WindowHandle h) {
  // Bounded against a parent chain that loops while the windows change.
  for (int depth = 0; h && depth < 1000; ++depth) {
    const auto style = static_cast<std::uint32_t>(windows.GetWindowLongValue(h, win::kGwlStyle));
    if (!(style & win::kWsChild)) return h;
    const WindowHandle parent = windows.GetParent(h);
    if (!parent) return h;
    h = parent;
  }
  return h;
}

bool IsShellWindow(WindowSystem& windows, WindowHandle h) {
  if (!h) return false;
  const WindowHandle desktop = windows.GetDesktopWindow();
  if (h == desktop) return true;
  const WindowHandle root = RootWindowOf(windows, h);
  return root == desktop || IsShellClass(windows.GetClassNameUtf8(root));
}

bool IsPemkaWindow(WindowSystem& windows, WindowHandle h) {
  if (!h || !windows.IsWindow(h)) return false;
  if (!windows.IsForeignWindow(h)) return true;
  return IsPemkaClass(windows.GetClassNameUtf8(RootWindowOf(windows, h)));
}

bool CanBeTarget(WindowSystem& windows, WindowHandle h) {
  return !IsShellWindow(windows, h) && !IsPemkaWindow(windows, h);
}

}  // namespace pemka
