// The window each control of a form is made of: class, styles, place, text and font at a DPI.
// The backend creates the controls' windows from these descriptions, and the start-up
// benchmark's floor creates the same windows from them with nothing of the program around.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "formkit/form.h"

namespace pemka::formkit {

struct ChildWindow {
  const wchar_t* windowClass;
  DWORD style;  // WS_CHILD | WS_CLIPSIBLINGS, visibility, enabling and the kind's own bits
  DWORD exStyle;
  int x, y, width, height;  // in the container's client area, at the DPI
  std::wstring text;
};

// The window of one control when its form is laid out at `dpi`; its parent is the window of the
// control's container, or the form's window.
ChildWindow ChildWindowOf(const Control& control, int dpi);

// A font at `dpi`, and the font of a control's window: the control's own, else the form's.
LOGFONTW LogFontOf(const Font& font, int dpi);
inline LOGFONTW ControlFontOf(const Form& form, const Control& control, int dpi) {
  return LogFontOf(control.font() ? *control.font() : form.font, dpi);
}

// The window classes of the program's own controls (frames, picture boxes, images), registered
// before their windows are made, and the style those classes have.
std::vector<const wchar_t*> OwnControlClasses();
inline constexpr UINT kOwnControlClassStyle = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;

}  // namespace pemka::formkit
