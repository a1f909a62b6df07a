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

// The changes of one apply, counted: once one has not come back, no more are made.
class Steps {
 public:
  // Takes a change's result (and the effects it makes); false once the window has stopped
  // answering.
  bool Took(CallResult r, unsigned effects = 0) {
    if (r.NotAnswering()) {
      stopped_ = true;
    } else if (r) {
      changed_ = true;
      made_ |= effects;
    }
    return !stopped_;
  }
  unsigned Made() const { return made_; }
  bool Going() const { return !stopped_; }
  ApplyReach Reach() const {
    return !stopped_ ? ApplyReach::Done : changed_ ? ApplyReach::Partly : ApplyReach::NotAnswering;
  }

 private:
  bool stopped_ = false;
  bool changed_ = false;
  unsigned made_ = 0;
};

// Sizes the window so that the basis measures width x height, keeping its top-left corner.
void SetSizeInBasis(Steps& steps, WindowSystem& windows, WindowHandle h, std::intptr_t insertAfter,
                    std::int32_t width, std::int32_t height, SizeBasis basis, unsigned effects) {
  const Margins m = BasisMargins(windows, h, basis);
  if (!steps.Took(windows.SetWindowPos(h, insertAfter, 0, 0, Outer(width, m.Width()),
                                       Outer(height, m.Height()), win::kSwpNoMove),
                  effects))
    return;
  // A menu bar takes another row (or one row less) at the new width: the client area is measured
  // again and the height corrected once.
  if (basis == SizeBasis::ClientArea) {
    const Margins again = BasisMargins(windows, h, basis);
    if (again != m && again != Margins{})
      steps.Took(windows.SetWindowPos(h, win::kHwndTop, 0, 0, Outer(width, again.Width()),
                                      Outer(height, again.Height()),
                                      win::kSwpNoMove | win::kSwpNoZOrder | win::kSwpNoActivate));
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
void CarryTo(Steps& steps, WindowSystem& windows, WindowHandle h, const Rect& from,
             const Rect& onto) {
  const Rect now = windows.GetWindowRect(h);
  const Margins m = BasisMargins(windows, h, SizeBasis::VisibleFrame);
  const Rect frame{now.left + m.left, now.top + m.top, now.right - m.right, now.bottom - m.bottom};
  const Rect to = CarriedRect(frame, from, onto);
  const Rect target{to.left - m.left, to.top - m.top, to.right + m.right, to.bottom + m.bottom};
  if (!steps.Took(
          windows.MoveWindow(h, target.left, target.top, target.Width(), target.Height(), true),
          kEffectPlace))
    return;
  // A program that follows the scale of its monitor sizes itself anew when it arrives on one of
  // another scale: it is given the place and size once more, on the monitor it is on now.
  if (windows.GetWindowRect(h) != target)
    steps.Took(
        windows.MoveWindow(h, target.left, target.top, target.Width(), target.Height(), true));
}

// A window that was maximised is maximised again, on the next monitor or (with one monitor)
// where it is.
void ToNextMonitor(Steps& steps, WindowSystem& windows, WindowHandle h, const Adjustment& a) {
  // A child window (a control resized by force) has no monitor of its own.
  const bool child =
      static_cast<std::uint32_t>(windows.GetWindowLongValue(h, win::kGwlStyle)) & win::kWsChild;
  const std::optional<Monitor> next =
      a.monitor && !child ? NextMonitor(windows.GetMonitors(), *a.monitor) : std::nullopt;
  if (next) CarryTo(steps, windows, h, a.monitor->work, next->work);
  if (a.wasMaximized && steps.Going())
    steps.Took(windows.SystemCommand(h, win::kScMaximize), kEffectPlace);
}

// A maximised window is restored first; `activate` also opens a minimised one and brings it to
// the foreground.
void ReadyTarget(Steps& steps, WindowSystem& windows, WindowHandle h, bool wasMaximized,
                 bool activate) {
  if (wasMaximized && !steps.Took(windows.ShowWindow(h, win::kSwRestore))) return;
  if (activate && steps.Took(windows.OpenIcon(h))) windows.SetForegroundWindow(h);
}

// Size and Z order (or maximise, minimise), translucency, then the move, in that order. The
// window rectangle's top-left corner the move asked for goes to `placedAt`.
void ChangeTarget(Steps& steps, WindowSystem& windows, WindowHandle h, const Adjustment& a,
                  std::optional<Point>& placedAt) {
  const unsigned zOrder = EffectsOf(a) & kEffectZOrder;
  if (a.show == ShowChange::Maximize) {
    steps.Took(windows.SystemCommand(h, win::kScMaximize), kEffectShow);
  } else if (a.show == ShowChange::Minimize) {
    steps.Took(windows.SystemCommand(h, win::kScMinimize), kEffectShow);
  } else if (a.SizeAsked()) {
    SetSizeInBasis(steps, windows, h, InsertAfter(a.zOrder), *a.width, *a.height, a.basis,
                   kEffectSize | zOrder);
  } else {
    steps.Took(windows.SetWindowPos(h, InsertAfter(a.zOrder), 0, 0, 0, 0,
                                    win::kSwpNoSize | win::kSwpNoMove | win::kSwpShowWindow),
               zOrder);
  }
  if (!steps.Going()) return;

  // Translucency.
  if (a.alpha) {
    const std::uint32_t added = win::kWsExLayered | (a.clickThrough ? win::kWsExTransparent : 0u);
    if (!steps.Took(windows.SetWindowLongValue(
            h, win::kGwlExStyle,
            windows.GetWindowLongValue(h, win::kGwlExStyle) | static_cast<std::int32_t>(added))))
      return;
    if (!steps.Took(windows.SetLayeredWindowAttributes(h, 0, *a.alpha, win::kLwaAlpha),
                    kEffectTranslucency))
      return;
  } else if (a.opaque) {
    // An opaque window that let clicks through could not be reached any more: both go.
    const std::int32_t exStyle = windows.GetWindowLongValue(h, win::kGwlExStyle);
    const auto gone = static_cast<std::int32_t>(win::kWsExLayered | win::kWsExTransparent);
    if ((exStyle & static_cast<std::int32_t>(win::kWsExLayered)) &&
        !steps.Took(windows.SetWindowLongValue(h, win::kGwlExStyle, exStyle & ~gone),
                    kEffectTranslucency))
      return;
  }

  // Position. Outside the window basis the frame the user sees is what is placed.
  if (a.placement == Placement::Keep) return;
  if (a.placement == Placement::NextMonitor) return ToNextMonitor(steps, windows, h, a);
  Rect work = WorkAreaFor(windows, a);
  Rect now = windows.GetWindowRect(h);
  int ww = now.Width(), wh = now.Height();
  const Margins m =
      a.basis == SizeBasis::Window ? Margins{} : BasisMargins(windows, h, SizeBasis::VisibleFrame);
  Point at;
  if (a.placement == Placement::At) {
    at = {a.at.x - m.left, a.at.y - m.top};
  } else if (a.placement == Placement::Corner) {
    at = {work.left - m.left, work.top - m.top};
  } else {
    const double fw = ww - m.Width(), fh = wh - m.Height();
    auto x = static_cast<std::int32_t>(RoundHalfEven(work.left + work.Width() / 2.0 - fw / 2.0));
    auto y = static_cast<std::int32_t>(RoundHalfEven(work.top + work.Height() / 2.0 - fh / 2.0));
    at = {x - m.left, y - m.top};
  }
  placedAt = at;
  steps.Took(windows.MoveWindow(h, at.x, at.y, ww, wh, true), kEffectPlace);
}

// Which effects asked for the window does not show after a complete apply.
void ReadBack(WindowSystem& windows, WindowHandle h, const Adjustment& a,
              const std::optional<Point>& placedAt, ApplyOutcome& out) {
  if (!windows.IsWindow(h)) return;
  const auto exStyle = static_cast<std::uint32_t>(windows.GetWindowLongValue(h, win::kGwlExStyle));
  const bool zoomed = windows.IsZoomed(h), iconic = windows.IsIconic(h);
  if ((a.show == ShowChange::Maximize && !zoomed) || (a.show == ShowChange::Minimize && !iconic))
    out.notTaken |= kEffectShow;
  // A minimised or maximised window has no size of its own to tell.
  if (a.SizeAsked() && !zoomed && !iconic) {
    const std::optional<Rect> now = BasisRect(windows, h, a.basis);
    if (now && (now->Width() != *a.width || now->Height() != *a.height)) {
      out.notTaken |= kEffectSize;
      out.sizeTaken = now;
    }
  }
  const bool topmost = (exStyle & win::kWsExTopmost) != 0;
  if (a.show == ShowChange::Keep && ((a.zOrder == ZOrderChange::Topmost && !topmost) ||
                                     (a.zOrder == ZOrderChange::NoTopmost && topmost)))
    out.notTaken |= kEffectZOrder;
  const bool layered = (exStyle & win::kWsExLayered) != 0;
  if (a.alpha) {
    // Where the system cannot read a level back, the layered style is all there is to see.
    bool taken = layered;
    if (taken && windows.CanReadTranslucency()) {
      const auto level = windows.GetLayeredWindowAttributes(h);
      taken = level && (level->flags & win::kLwaAlpha) && level->alpha == *a.alpha;
    }
    if (!taken) out.notTaken |= kEffectTranslucency;
  } else if (a.opaque && layered) {
    out.notTaken |= kEffectTranslucency;
  }
  if (placedAt) {
    const Rect now = windows.GetWindowRect(h);
    if (now.left != placedAt->x || now.top != placedAt->y) out.notTaken |= kEffectPlace;
  }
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

unsigned EffectsOf(const Adjustment& a) {
  unsigned effects = 0;
  if (a.show != ShowChange::Keep) effects |= kEffectShow;
  if (a.SizeAsked()) effects |= kEffectSize;
  if (a.show == ShowChange::Keep && a.zOrder != ZOrderChange::Raise) effects |= kEffectZOrder;
  if (a.alpha || a.opaque) effects |= kEffectTranslucency;
  if (a.placement != Placement::Keep) effects |= kEffectPlace;
  return effects;
}

ApplyOutcome AdjustWindow(WindowSystem& windows, WindowHandle h, const Adjustment& a, bool activate,
                          const std::function<void()>& ready) {
  CallDeadline deadline(windows, kForeignChangeDeadlineMs);
  ApplyOutcome out;
  const CallResult answer = windows.CheckAnswering(h);
  if (answer.status() != CallStatus::Done) {
    out.reach = answer.NotAnswering() ? ApplyReach::NotAnswering : ApplyReach::Gone;
    return out;
  }
  Steps steps;
  ReadyTarget(steps, windows, h, windows.IsZoomed(h), activate);
  if (steps.Reach() == ApplyReach::NotAnswering) {
    out.reach = ApplyReach::NotAnswering;
    return out;
  }
  if (ready) ready();
  std::optional<Point> placedAt;
  if (steps.Going()) ChangeTarget(steps, windows, h, a, placedAt);
  out.reach = steps.Reach();
  out.made = steps.Made();
  if (out.reach == ApplyReach::Done) ReadBack(windows, h, a, placedAt, out);
  return out;
}

}  // namespace pemka
