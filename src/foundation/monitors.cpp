#include "foundation/monitors.h"

#include <algorithm>

#include "foundation/option_value.h"

namespace pemka {

WorkAreaOf WorkAreaOfFromText(std::string_view text) {
  return ToInteger32(text) == 1 ? WorkAreaOf::TargetMonitor : WorkAreaOf::Primary;
}

const char* WorkAreaOfText(WorkAreaOf choice) {
  return choice == WorkAreaOf::TargetMonitor ? "1" : "0";
}

std::vector<Monitor> InPlaceOrder(std::vector<Monitor> monitors) {
  std::stable_sort(monitors.begin(), monitors.end(), [](const Monitor& a, const Monitor& b) {
    if (a.area.left != b.area.left) return a.area.left < b.area.left;
    return a.area.top < b.area.top;
  });
  return monitors;
}

std::optional<Monitor> MonitorOfRect(const Rect& r, const std::vector<Monitor>& monitors) {
  auto overlap = [&r](const Rect& a) {
    const std::int64_t w = std::int64_t{std::min(r.right, a.right)} - std::max(r.left, a.left);
    const std::int64_t h = std::int64_t{std::min(r.bottom, a.bottom)} - std::max(r.top, a.top);
    return w > 0 && h > 0 ? w * h : 0;
  };
  auto gap = [&r](const Rect& a) {
    const std::int64_t dx =
        std::max<std::int64_t>({0, std::int64_t{a.left} - r.right, std::int64_t{r.left} - a.right});
    const std::int64_t dy =
        std::max<std::int64_t>({0, std::int64_t{a.top} - r.bottom, std::int64_t{r.top} - a.bottom});
    return dx * dx + dy * dy;
  };
  const Monitor* best = nullptr;
  for (const Monitor& m : monitors) {
    if (!best || overlap(m.area) > overlap(best->area) ||
        (overlap(best->area) == 0 && overlap(m.area) == 0 && gap(m.area) < gap(best->area)))
      best = &m;
  }
  if (!best) return std::nullopt;
  return *best;
}

std::optional<Monitor> NextMonitor(const std::vector<Monitor>& monitors, const Monitor& current) {
  if (monitors.size() < 2) return std::nullopt;
  const std::vector<Monitor> ordered = InPlaceOrder(monitors);
  auto at = std::find(ordered.begin(), ordered.end(), current);
  if (at == ordered.end() || ++at == ordered.end()) return ordered.front();
  return *at;
}

namespace {

// One axis: the window's edges [low, high) carried from [fromLow, fromHigh) to [toLow, toHigh).
// Each edge is rounded on its own, so a window inside the old area stays inside the new one. The
// arithmetic is done in doubles and fitted before it returns to whole pixels, so no rectangle a
// window reports can overflow it.
void CarryAxis(std::int32_t& low, std::int32_t& high, std::int32_t fromLow, std::int32_t fromHigh,
               std::int32_t toLow, std::int32_t toHigh) {
  const double span = static_cast<double>(toHigh) - toLow;
  const double scale = fromHigh > fromLow ? span / (static_cast<double>(fromHigh) - fromLow) : 1.0;
  auto carry = [&](std::int32_t edge) {
    return RoundHalfEven((static_cast<double>(edge) - fromLow) * scale) + toLow;
  };
  const double newLow = carry(low);
  // Fitted: no larger than the area, and inside it.
  const double size = std::clamp(carry(high) - newLow, 0.0, std::max(span, 0.0));
  const double placed = std::max<double>(toLow, std::min(newLow, toHigh - size));
  low = static_cast<std::int32_t>(placed);
  high = static_cast<std::int32_t>(placed + size);
}

}  // namespace

Rect CarriedRect(const Rect& window, const Rect& from, const Rect& to) {
  Rect r = window;
  CarryAxis(r.left, r.right, from.left, from.right, to.left, to.right);
  CarryAxis(r.top, r.bottom, from.top, from.bottom, to.top, to.bottom);
  return r;
}

}  // namespace pemka
