// Painting and layout: font and brush caches, colours, placement at the form's DPI, the relayout
// for a new DPI, pictures, and the drawing of frames, picture boxes and images.
#include "formkit/win32/child_windows.h"
#include "formkit/win32/form_state.h"

#include <commctrl.h>

#include <bit>
#include <cstdint>

#include "foundation/win32/scoped_gdi.h"
#include "foundation/win32/system_function.h"

namespace pemka::formkit::win32_detail {

namespace {

using win32::Adopt;

void AdjustForDpi(RECT& rc, DWORD style, DWORD exStyle, int dpi) {
  const auto adjust = win32::Late<win32::kAdjustWindowRectExForDpi>();
  if (adjust && adjust(&rc, style, FALSE, exStyle, static_cast<UINT>(dpi))) return;
  AdjustWindowRectEx(&rc, style, FALSE, exStyle);
}

COLORREF Resolve(const Color& c) {
  switch (c.source) {
    case Color::Source::Window:
      return GetSysColor(COLOR_WINDOW);
    case Color::Source::ButtonFace:
      return GetSysColor(COLOR_BTNFACE);
    case Color::Source::WindowText:
      return GetSysColor(COLOR_WINDOWTEXT);
    case Color::Source::Rgb:
    case Color::Source::Accent:
      break;
  }
  return static_cast<COLORREF>(c.rgb);
}

bool HighContrast() {
  HIGHCONTRASTW hc{sizeof hc, 0, nullptr};
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) &&
         (hc.dwFlags & HCF_HIGHCONTRASTON);
}

// The colour of a control's text drawn on `background`: its own, else the system's for the
// place. An accent gives way to the system's colour under a high-contrast scheme and wherever
// it would not be readable on that background (a dark scheme's button face).
COLORREF TextColor(const Control& c, COLORREF background, COLORREF systemText) {
  if (!c.foreColor()) return systemText;
  const Color& fore = *c.foreColor();
  if (fore.source == Color::Source::Accent && (HighContrast() || !ReadableOn(fore.rgb, background)))
    return systemText;
  return Resolve(fore);
}

}  // namespace

HFONT FormState::FontFor(const Control* c) {
  const Font& f = (c && c->font()) ? *c->font() : form->font;
  // The size goes into the key by its bits: std::to_string of a double would bring printf in.
  std::string key = f.face + '|' + std::to_string(std::bit_cast<std::uint64_t>(f.points)) + '|' +
                    std::to_string(f.charset) + (f.underline ? "|u" : "") + (f.bold ? "|b" : "|n");
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second.get();
  const LOGFONTW logFont = LogFontOf(f, dpi);
  auto font = Adopt<win32::UniqueFont>(CreateFontIndirectW(&logFont));
  HFONT h = font.get();
  fonts.emplace(std::move(key), std::move(font));
  return h;
}

HBRUSH FormState::BrushFor(COLORREF color) {
  auto it = brushes.find(color);
  if (it != brushes.end()) return it->second.get();
  auto brush = Adopt<win32::UniqueBrush>(CreateSolidBrush(color));
  HBRUSH h = brush.get();
  brushes.emplace(color, std::move(brush));
  return h;
}

// The background a control shows: its own colour, else (for controls that show their
// container through) the nearest container's; nothing means the system's default.
std::optional<COLORREF> FormState::BackOf(const ControlState& cs) const {
  const Control* c = cs.model;
  if (c->backColor()) return Resolve(*c->backColor());
  if (!cs.kind->showsContainerBack) return std::nullopt;
  for (const Control* up = c->container(); up; up = up->container())
    if (up->backColor()) return Resolve(*up->backColor());
  return std::nullopt;
}

void FormState::SetControlFont(ControlState& cs, BOOL redraw) {
  SendMessageW(cs.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(cs.model)), redraw);
}

void FormState::Place(ControlState& cs) {
  Rect96 r = Scale(cs.model->bounds(), dpi);
  if (cs.model->autoSize()) {
    std::wstring text = Wide(cs.model->text());
    win32::WindowDC dc(cs.hwnd);
    win32::SelectedObject font(dc.get(), FontFor(cs.model));
    SIZE extent{};
    GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &extent);
    r.width = extent.cx;
  }
  int height = r.height;
  height += MulDiv(cs.kind->extraHeight96, dpi, 96);
  MoveWindow(cs.hwnd, r.x, r.y, r.width, height, TRUE);
}

void FormState::SizeClientArea() {
  int width = MulDiv(form->clientArea.width, dpi, 96);
  int height = MulDiv(form->clientArea.height, dpi, 96);
  RECT rc{0, 0, width, height};
  AdjustForDpi(rc, static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)),
               static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)), dpi);
  const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  SetWindowPos(hwnd, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top, flags);
  // The frame drawn may differ from the one computed (a forced DPI, a window manager's own
  // frame): correct by what the client area still lacks.
  RECT client{}, window{};
  GetClientRect(hwnd, &client);
  int dw = width - client.right, dh = height - client.bottom;
  if (dw || dh) {
    GetWindowRect(hwnd, &window);
    SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left + dw,
                 window.bottom - window.top + dh, flags);
  }
}

void FormState::Relayout(int newDpi, const RECT* suggested) {
  dpi = newDpi;
  // The old fonts stay selected in the controls until each has its new one.
  auto oldFonts = std::move(fonts);
  fonts.clear();
  if (suggested) {
    SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                 suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    SizeClientArea();
  }
  for (auto& cs : controls) {
    SetControlFont(*cs, FALSE);
    Place(*cs);
    if (cs->kind->pictures != PictureOrder::None) LoadPicture(*this, *cs);
  }
  if (tooltip) SendMessageW(tooltip.get(), TTM_SETMAXTIPWIDTH, 0, MulDiv(400, dpi, 96));
  InvalidateRect(hwnd, nullptr, TRUE);
}

// A picture is a resource of the program: a cursor or icon (drawn with DrawIconEx) or a bitmap.
// The kind says which is looked for first (images: a cursor, picture boxes: a bitmap).
void LoadPicture(FormState& s, ControlState& cs) {
  cs.cursorPicture.reset();
  cs.iconPicture.reset();
  cs.bitmapPicture.reset();
  int id = static_cast<Picture*>(cs.model)->picture();
  if (!id) return;
  HINSTANCE inst = s.impl->instance;
  auto load = [&](UINT type, UINT flags) {
    return LoadImageW(inst, MAKEINTRESOURCEW(id), type, 0, 0, flags);
  };
  auto tryIcons = [&] {
    if (HANDLE h = load(IMAGE_CURSOR, LR_DEFAULTSIZE)) {
      cs.cursorPicture = Adopt<win32::UniqueCursor>(static_cast<HCURSOR>(h));
      return true;
    }
    if (HANDLE h = load(IMAGE_ICON, LR_DEFAULTSIZE)) {
      cs.iconPicture = Adopt<win32::UniqueIcon>(static_cast<HICON>(h));
      return true;
    }
    return false;
  };
  auto tryBitmap = [&] {
    if (HANDLE h = load(IMAGE_BITMAP, LR_DEFAULTCOLOR)) {
      cs.bitmapPicture = Adopt<win32::UniqueBitmap>(static_cast<HBITMAP>(h));
      return true;
    }
    return false;
  };
  if (cs.kind->pictures == PictureOrder::BitmapFirst) {
    if (!tryBitmap()) tryIcons();
  } else if (!tryIcons()) {
    tryBitmap();
  }
}

bool FormState::OnCtlColor(UINT msg, HDC dc, HWND child, LRESULT& result) {
  ControlState* cs = Find(child);
  if (!cs) return false;
  const Control& c = *cs->model;
  std::optional<COLORREF> back = BackOf(*cs);
  const bool transparent = c.transparent() && cs->kind->mayBeTransparent;
  if (!back && !transparent && !c.foreColor()) return false;
  const bool windowLike = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
  // A transparent control shows what is behind it: its container's colour, else the form's.
  COLORREF color = back ? *back : GetSysColor(windowLike ? COLOR_WINDOW : COLOR_BTNFACE);
  SetTextColor(dc, TextColor(c, color, GetSysColor(windowLike ? COLOR_WINDOWTEXT : COLOR_BTNTEXT)));
  if (transparent) {
    SetBkMode(dc, TRANSPARENT);
    result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    return true;
  }
  SetBkColor(dc, color);
  result = reinterpret_cast<LRESULT>(BrushFor(color));
  return true;
}

// ---------------------------------------------------------------------------------------------
// Drawing of the program's own classes.

namespace {

// Fills the client area with the control's background; returns the colour.
COLORREF FillBack(FormState& s, ControlState& cs, HDC dc, const RECT& rc) {
  std::optional<COLORREF> back = s.BackOf(cs);
  const COLORREF color = back ? *back : GetSysColor(COLOR_BTNFACE);
  FillRect(dc, &rc, s.BrushFor(color));
  return color;
}

// The picture at the top left: a cursor or icon, else a bitmap.
void DrawPicture(ControlState& cs, HDC dc) {
  if (HICON icon = cs.cursorPicture ? cs.cursorPicture.get() : cs.iconPicture.get()) {
    DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
  } else if (cs.bitmapPicture) {
    BITMAP bm{};
    GetObjectW(cs.bitmapPicture.get(), sizeof bm, &bm);
    win32::MemoryDC mem(dc);
    win32::SelectedObject bitmap(mem.get(), cs.bitmapPicture.get());
    BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, mem.get(), 0, 0, SRCCOPY);
  }
}

}  // namespace

// A frame with a border: an etched edge with the caption over it.
void PaintFrame(FormState& s, ControlState& cs, HDC dc) {
  const Control& c = *cs.model;
  RECT rc{};
  GetClientRect(cs.hwnd, &rc);
  const COLORREF backColor = FillBack(s, cs, dc, rc);
  if (!c.border()) return;
  win32::SelectedObject font(dc, s.FontFor(&c));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  RECT edge = rc;
  edge.top += tm.tmHeight / 2;
  DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
  std::wstring caption = Wide(c.text());
  if (!caption.empty()) {
    RECT tr{0, 0, 0, 0};
    DrawTextW(dc, caption.c_str(), -1, &tr, DT_CALCRECT | DT_SINGLELINE);
    const int pad = MulDiv(2, s.dpi, 96);
    const int left = MulDiv(6, s.dpi, 96);
    RECT box{left, 0, left + (tr.right - tr.left) + 2 * pad, tm.tmHeight};
    if (box.right > rc.right - left) box.right = rc.right - left;
    FillRect(dc, &box, s.BrushFor(backColor));
    SetBkMode(dc, TRANSPARENT);
    COLORREF fore = TextColor(c, backColor, GetSysColor(COLOR_BTNTEXT));
    if (!IsWindowEnabled(cs.hwnd)) fore = GetSysColor(COLOR_GRAYTEXT);
    SetTextColor(dc, fore);
    RECT text{box.left + pad, 0, box.right - pad, tm.tmHeight};
    DrawTextW(dc, caption.c_str(), -1, &text, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS);
  }
}

void PaintPictureBox(FormState& s, ControlState& cs, HDC dc) {
  RECT rc{};
  GetClientRect(cs.hwnd, &rc);
  FillBack(s, cs, dc, rc);
  DrawPicture(cs, dc);
}

// The outline lies inside the shape's rectangle, as thick as its width (scaled like the layout).
void PaintShape(FormState& s, ControlState& cs, HDC dc) {
  RECT rc{};
  GetClientRect(cs.hwnd, &rc);
  FillBack(s, cs, dc, rc);
  const auto& shape = static_cast<const Shape&>(*cs.model);
  int width = MulDiv(shape.borderWidth(), s.dpi, 96);
  if (width <= 0) return;
  HBRUSH brush = s.BrushFor(static_cast<COLORREF>(shape.borderColor()));
  const RECT bars[] = {{rc.left, rc.top, rc.right, rc.top + width},
                       {rc.left, rc.bottom - width, rc.right, rc.bottom},
                       {rc.left, rc.top, rc.left + width, rc.bottom},
                       {rc.right - width, rc.top, rc.right, rc.bottom}};
  for (const RECT& bar : bars) FillRect(dc, &bar, brush);
}

void PaintImage(FormState& s, ControlState& cs, HDC dc) {
  RECT rc{};
  GetClientRect(cs.hwnd, &rc);
  FillBack(s, cs, dc, rc);
  DrawPicture(cs, dc);
  // The scheme's frame colour (black in the usual one), so the border shows on any background.
  if (cs.model->border()) FrameRect(dc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME));
}

}  // namespace pemka::formkit::win32_detail
