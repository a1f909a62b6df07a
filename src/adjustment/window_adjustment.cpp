#include "adjustment/window_adjustment.h"

#include <algorithm>

#include "adjustment/size_basis.h"
#include "foundation/option_value.h"
#include "foundation/win_constants.h"

namespace pemka {

namespace {

// The window rectangle's size that gives `size` in a basis with these margins, within limits.
std::int32_t Outer(std::int32_t size, std::int32_t margins) {
  return WindowSizeWithinLimits(std::int64_t{size} + margins);
}

// Sizes the window so that the basis measures width x height, keeping its top-left corner.
void SetSizeInBasis(WindowSystem& windows, WindowHandle h, std::intptr_t insertAfter,
                    std::int32_t width, std::int32_t height, SizeBasis basis) {
  const Margins m = BasisMargins(windows, h, basis);
  windows.SetWindowPos(h, insertAfter, 0, 0, Outer(width, m.Width()), Outer(height, m.Height()),
                       win::kSwpNoMove);
  // A menu bar takes another row (or one row less) at the new width: the client area is measured
  // again and the height corrected once.
  if (basis == SizeBasis::ClientArea && !windows.IsHungAppWindow(h)) {
    const Margins again = BasisMargins(windows, h, basis);
    if (again != m && again != Margins{})
      windows.SetWindowPos(h, win::kHwndTop, 0, 0, Outer(width, again.Width()),
                           Outer(height, again.Height()),
                           win::kSwpNoMove | win::kSwpNoZOrder | win::kSwpNoActivate);
  }
}

std::intptr_t InsertAfter(ZOrderChange z) {
  switch (z) {
    case ZOrderChange::Topmost:
      return win::kHwndTopmost;
    case ZOrderChange::NoTopmost:
      return win::kHwndNoTopmost;
    case ZOrderChange::Raise:
      break;
  }
  return win::kHwndTop;
}

// The window's visible frame (the window rectangle where the system reports none) carried from
// one work area to another, so a window that fills half of one monitor fills the same half of
// the next.
void CarryTo(WindowSystem& windows, WindowHandle h, const Rect& from, const Rect& onto) {
  const Rect now = windows.GetWindowRect(h);
  const Margins m = BasisMargins(windows, h, SizeBasis::VisibleFrame);
  const Rect frame{now.left + m.left, now.top + m.top, now.right - m.right, now.bottom - m.bottom};
  const Rect to = CarriedRect(frame, from, onto);
  const Rect target{to.left - m.left, to.top - m.top, to.right + m.right, to.bottom + m.bottom};
  windows.MoveWindow(h, target.left, target.top, target.Width(), target.Height(), true);
  // A program that follows the scale of its monitor sizes itself anew when it arrives on one of
  // another scale: it is given the place and size once more, on the monitor it is on now.
  if (windows.GetWindowRect(h) != target && !windows.IsHungAppWindow(h))
    windows.MoveWindow(h, target.left, target.top, target.Width(), target.Height(), true);
}

// A window that was maximised is maximised again, on the next monitor or (with one monitor)
// where it is.
void ToNextMonitor(WindowSystem& windows, WindowHandle h, const Adjustment& a) {
  // A child window (a control resized by force) has no monitor of its own.
  const bool child =
      static_cast<std::uint32_t>(windows.GetWindowLongValue(h, win::kGwlStyle)) & win::kWsChild;
  const std::optional<Monitor> next =
      a.monitor && !child ? NextMonitor(windows.GetMonitors(), *a.monitor) : std::nullopt;
  if (next) CarryTo(windows, h, a.monitor->work, next->work);
  if (a.wasMaximized)
    windows.SendMessageBounded(h, win::kWmSysCommand, win::kScMaximize, 0,
                               kForeignMessageTimeoutMs);
}

}  // namespace

std::int32_t WindowSizeWithinLimits(std::int64_t size) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(size, 0, kLargestWindowSize));
}

void NoteTargetBefore(WindowSystem& windows, WindowHandle h, Adjustment& a) {
  a.monitor = windows.MonitorOfWindow(h);
  a.wasMaximized = windows.IsZoomed(h);
}

Rect WorkAreaFor(WindowSystem& windows, const Adjustment& a) {
  if (a.workArea == WorkAreaOf::TargetMonitor && a.monitor) return a.monitor->work;
  return windows.GetWorkArea();
}

void ReadyTarget(WindowSystem& windows, WindowHandle h, bool wasMaximized, bool activate) {
  if (wasMaximized) windows.ShowWindow(h, win::kSwRestore);
  if (activate) {
    windows.OpenIcon(h);
    windows.SetForegroundWindow(h);
  }
}

void ApplyAdjustment(WindowSystem& windows, WindowHandle h, const Adjustment& a) {
  // Size and Z order. A hung target is not waited for longer than the bound.
  if (a.show == ShowChange::Maximize) {
    windows.SendMessageBounded(h, win::kWmSysCommand, win::kScMaximize, 0,
                               kForeignMessageTimeoutMs);
  } else if (a.show == ShowChange::Minimize) {
    windows.SendMessageBounded(h, win::kWmSysCommand, win::kScMinimize, 0,
                               kForeignMessageTimeoutMs);
  } else if (a.SizeAsked()) {
    SetSizeInBasis(windows, h, InsertAfter(a.zOrder), *a.width, *a.height, a.basis);
  } else {
    windows.SetWindowPos(h, InsertAfter(a.zOrder), 0, 0, 0, 0,
                         win::kSwpNoSize | win::kSwpNoMove | win::kSwpShowWindow);
  }

  // Translucency.
  if (a.alpha) {
    windows.SetWindowLongValue(h, win::kGwlExStyle,
                               windows.GetWindowLongValue(h, win::kGwlExStyle) |
                                   static_cast<std::int32_t>(win::kWsExLayered));
    windows.SetLayeredWindowAttributes(h, 0, *a.alpha, win::kLwaAlpha);
  } else if (a.opaque) {
    const std::int32_t exStyle = windows.GetWindowLongValue(h, win::kGwlExStyle);
    if (exStyle & static_cast<std::int32_t>(win::kWsExLayered))
      windows.SetWindowLongValue(h, win::kGwlExStyle,
                                 exStyle & ~static_cast<std::int32_t>(win::kWsExLayered));
  }

  // Position. Outside the window basis the frame the user sees is what is placed.
  if (a.placement == Placement::Keep) return;
  if (a.placement == Placement::NextMonitor) return ToNextMonitor(windows, h, a);
  Rect work = WorkAreaFor(windows, a);
  Rect now = windows.GetWindowRect(h);
  int ww = now.Width(), wh = now.Height();
  const Margins m =
      a.basis == SizeBasis::Window ? Margins{} : BasisMargins(windows, h, SizeBasis::VisibleFrame);
  if (a.placement == Placement::Corner) {
    windows.MoveWindow(h, work.left - m.left, work.top - m.top, ww, wh, true);
  } else {
    const double fw = ww - m.Width(), fh = wh - m.Height();
    auto x = static_cast<std::int32_t>(RoundHalfEven(work.left + work.Width() / 2.0 - fw / 2.0));
    auto y = static_cast<std::int32_t>(RoundHalfEven(work.top + work.Height() / 2.0 - fh / 2.0));
    windows.MoveWindow(h, x - m.left, y - m.top, ww, wh, true);
  }
}

std::optional<Rect> SizeTakenInstead(WindowSystem& windows, WindowHandle h, const Adjustment& a) {
  if (!a.SizeAsked() || !windows.IsWindow(h) || windows.IsIconic(h) || windows.IsZoomed(h) ||
      windows.IsHungAppWindow(h))
    return std::nullopt;
  const std::optional<Rect> now = BasisRect(windows, h, a.basis);
  if (!now || (now->Width() == *a.width && now->Height() == *a.height)) return std::nullopt;
  return now;
}

}  // namespace pemka
