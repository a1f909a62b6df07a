/*
 * Measures a window in the chosen size basis through WindowSystem, and builds the Japanese notices
 * for a size the window did not take and for a window the program may not change. BasisMargins
 * gets its inner rectangle from BasisRect and compares it with the window rectangle.
 */
#include "adjustment/size_basis.h"

namespace pemka {

std::optional<Rect> BasisRect(WindowSystem& windows, WindowHandle h, SizeBasis basis) {
  if (!windows.IsWindow(h)) return std::nullopt;
  switch (basis) {
    case SizeBasis::VisibleFrame:
      if (auto frame = windows.GetVisibleFrame(h)) return frame;
      break;
    case SizeBasis::ClientArea:
      // The client area is returned as the system reports it, with no fallback to the window
      // rectangle.
      return windows.GetClientArea(h);
    case SizeBasis::Window:
      break;
  }
  return windows.GetWindowRect(h);
}

Margins BasisMargins(WindowSystem& windows, WindowHandle h, SizeBasis basis) {
  if (basis == SizeBasis::Window) return {};
  const std::optional<Rect> inner = BasisRect(windows, h, basis);
  if (!inner) return {};
  const Rect outer = windows.GetWindowRect(h);
  const Margins m{inner->left - outer.left, inner->top - outer.top, outer.right - inner->right,
                  outer.bottom - inner->bottom};
  // Example: a window rectangle of 0,0 to 810,610 with a frame of 5,0 to 805,605 gives margins
  // 5,0,5,5, so Width 10 and Height 5. A frame that sticks out on any side, or that has no area,
  // gives zero margins.
  const bool inside = m.left >= 0 && m.top >= 0 && m.right >= 0 && m.bottom >= 0 &&
                      inner->Width() > 0 && inner->Height() > 0;
  return inside ? m : Margins{};
}

std::string SizeNotAchievedTitle(SizeBasis basis) {
  std::string title = "指定どおりのサイズになりませんでした";
  switch (basis) {
    case SizeBasis::VisibleFrame:
      return title + "（見える枠）";
    case SizeBasis::ClientArea:
      return title + "（クライアント領域）";
    case SizeBasis::Window:
      break;
  }
  return title;
}

std::string SizeNotAchievedText(std::int32_t askedWidth, std::int32_t askedHeight,
                                std::int32_t width, std::int32_t height) {
  return "要求 " + std::to_string(askedWidth) + "×" + std::to_string(askedHeight) + " → 実際 " +
         std::to_string(width) + "×" + std::to_string(height);
}

std::string HigherRightsMessage(const std::string& productName) {
  return "このウィンドウは、" + productName +
         " より高い権限（管理者）で動いているプログラムのものなので、変更できません。\r\n\r\n"
         "変更するには、" +
         productName + " を管理者として実行してください。";
}

}  // namespace pemka
