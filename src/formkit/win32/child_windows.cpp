/*
 * Turns a control model into its child window's description at a DPI. ChildWindowOf combines the
 * kind row's class and styles with the control's visibility, enabling, border and text. LogFontOf
 * scales a point-size font. OwnControlClasses lists the classes to register first.
 */
#include "formkit/win32/child_windows.h"

#include <cwchar>

#include "formkit/win32/form_state.h"

namespace pemka::formkit {

using namespace win32_detail;

ChildWindow ChildWindowOf(const Control& c, int dpi) {
  const KindTraits& kind = TraitsOf(c.kind());
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | kind.style;
  if (c.visible()) style |= WS_VISIBLE;
  if (!c.enabled()) style |= WS_DISABLED;
  if (kind.modelStyle) style |= kind.modelStyle(c);
  const Rect96 r = Scale(c.bounds(), dpi);
  // Only the height gets the kind's extra 96-dpi pixels, scaled by MulDiv: a drop-down's 128
  // become 192 at 144 dpi.
  return {kind.windowClass,
          style,
          kind.exStyle | (c.border() ? kind.borderExStyle : 0),
          r.x,
          r.y,
          r.width,
          r.height + MulDiv(kind.extraHeight96, dpi, 96),
          Wide(c.text())};
}

LOGFONTW LogFontOf(const Font& f, int dpi) {
  LOGFONTW lf{};
  // The minus sign asks GDI for character height, not cell height; 9 points at 144 dpi gives -18.
  lf.lfHeight = -static_cast<LONG>(f.points * dpi / 72 + 0.5);
  lf.lfWeight = f.bold ? FW_BOLD : FW_NORMAL;
  lf.lfUnderline = f.underline ? TRUE : FALSE;
  lf.lfCharSet = static_cast<BYTE>(f.charset);
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  // A face name longer than the field is cut, as CreateFont cuts it.
  std::wstring face = Wide(f.face);
  std::wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  return lf;
}

std::vector<const wchar_t*> OwnControlClasses() {
  std::vector<const wchar_t*> classes;
  for (const KindTraits& kind : AllKinds()) {
    if (!kind.ownClass) continue;
    bool known = false;
    // Kinds share classes (Frame with PictureBox, Image with Shape), so each class is listed once,
    // compared by content.
    for (const wchar_t* c : classes) known = known || std::wcscmp(c, kind.windowClass) == 0;
    if (!known) classes.push_back(kind.windowClass);
  }
  return classes;
}

}  // namespace pemka::formkit
