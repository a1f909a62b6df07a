// What a window had before Pemka changed it: what the undo puts back.
#pragma once

#include <cstdint>

#include "foundation/window_system.h"

namespace pemka {

struct UndoInfo {
  WindowHandle hWnd = 0;
  std::int32_t lngWidth = 0;
  std::int32_t lngHeight = 0;
  std::int32_t lngTop = 0;
  std::int32_t lngLeft = 0;
  std::int32_t lngShowState = 0;  // 0 normal, 1 minimised, 2 maximised
  bool flgWasLayered = false;
  std::int16_t intAlpha = 0;
  bool flgWasTopMost = false;
  bool flgWasClickThrough = false;  // let the mouse through to the windows below
  friend bool operator==(const UndoInfo&, const UndoInfo&) = default;
};

}  // namespace pemka
