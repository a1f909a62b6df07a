/*
 * Decides whether a window may be a target by walking up to its top-level root and reading the
 * root's class, and caches each handle's verdict in a handle-sorted vector so repeated questions
 * read the process, root and class only once.
 */
#include "selection/target_rules.h"

#include <algorithm>
#include <string>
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
  // A name shorter than "PemkaForm" yields a shorter prefix and fails here; "PemkaForm" with no
  // digits after it passes, since the loop below then checks nothing.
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
    // A child whose parent cannot be read counts as its own root.
    if (!parent) return h;
    h = parent;
  }
  return h;
}

WindowVerdict JudgeWindow(WindowSystem& windows, WindowHandle h) {
  WindowVerdict v;
  if (!h) return v;
  const WindowHandle desktop = windows.GetDesktopWindow();
  if (h == desktop) {
    v.shell = true;
    return v;
  }
  // A window of this process is Pemka's only while it still exists; a gone handle gets neither
  // flag.
  if (!windows.BelongsToOtherProcess(h)) {
    v.pemka = windows.IsWindow(h);
    return v;
  }
  const WindowHandle root = RootWindowOf(windows, h);
  const std::string rootClass = windows.GetClassNameUtf8(root);
  v.shell = root == desktop || IsShellClass(rootClass);
  v.pemka = IsPemkaClass(rootClass);
  return v;
}

bool IsShellWindow(WindowSystem& windows, WindowHandle h) { return JudgeWindow(windows, h).shell; }

bool IsPemkaWindow(WindowSystem& windows, WindowHandle h) { return JudgeWindow(windows, h).pemka; }

bool CanBeTarget(WindowSystem& windows, WindowHandle h) {
  return JudgeWindow(windows, h).CanBeTarget();
}

WindowVerdict WindowVerdicts::Of(WindowSystem& windows, WindowHandle h) {
  auto it = std::lower_bound(known_.begin(), known_.end(), h,
                             [](const auto& entry, WindowHandle key) { return entry.first < key; });
  // Inserting at the lower bound keeps known_ sorted, so each handle appears once and is judged
  // only on its first ask.
  if (it == known_.end() || it->first != h) it = known_.insert(it, {h, JudgeWindow(windows, h)});
  return it->second;
}

void WindowVerdicts::KeepOnly(const std::vector<WindowHandle>& handles) {
  // Sorted copy so the binary search below works; duplicate handles do no harm.
  std::vector<WindowHandle> kept = handles;
  std::sort(kept.begin(), kept.end());
  std::erase_if(known_, [&](const auto& entry) {
    return !std::binary_search(kept.begin(), kept.end(), entry.first);
  });
}

}  // namespace pemka
