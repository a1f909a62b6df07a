/*
 * Implements the tab strip on the system tab control. SetPictureBox creates the control so it
 * fills a picture box and hooks two windows: the tab control, so it can answer screen-reader
 * queries, and the box, so it can turn the control's WM_NOTIFY messages into BeforeClick and
 * Click. The display area is recomputed in twips after the control is created, after each
 * insertion and after each resize of the box. Release removes both hooks and the control. It runs
 * before each new box is set and again at destruction, because both hook lambdas capture this.
 */
#include "mainwindow/win32/tab_strip_win32.h"

#include <commctrl.h>

#include <oleacc.h>

#include "foundation/utf16_text.h"
#include "foundation/win32/accessible_win32.h"
#include "foundation/win32/dpi_win32.h"

namespace pemka {
namespace {

// This keeps the literals in TabStrip::CreationStyle, which is written without the system headers,
// equal to the real style flags.
static_assert((WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP) == 0x54010000 &&
              TCS_BUTTONS == 0x0100 && (TCS_BUTTONS | TCS_FLATBUTTONS) == 0x0108 &&
              (TCS_HOTTRACK | TCS_FOCUSONBUTTONDOWN) == 0x1040);

}  // namespace

Win32TabStrip::Win32TabStrip(std::function<HWND(const formkit::Control&)> windowOf)
    : windowOf_(std::move(windowOf)) {}

Win32TabStrip::~Win32TabStrip() { Release(); }

void Win32TabStrip::SetPictureBox(formkit::Control& pictureBox) {
  // Releasing first means a second call does not leave the old control and its hooks alive.
  Release();
  pictureBox_ = &pictureBox;
  pictureBox.SetBorder(false);
  HWND box = windowOf_(pictureBox);
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES};
  // If this returns early, tab_ stays null, so TabsAdd returns -1, SelectedItem returns 0 and
  // SetSelectedItem does nothing.
  if (!box || !InitCommonControlsEx(&icc)) return;
  // Dialog navigation goes into the box, so Tab reaches the tab control inside it.
  SetWindowLongW(box, GWL_EXSTYLE, GetWindowLongW(box, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
  RECT client{};
  GetClientRect(box, &client);
  // The control starts at 0,0 with the size of the box's client area, and the WM_SIZE handling
  // below keeps it matched to the box.
  tab_ = CreateWindowExW(0, WC_TABCONTROLW, L"", static_cast<DWORD>(CreationStyle()), 0, 0,
                         client.right, client.bottom, box, nullptr, GetModuleHandleW(nullptr),
                         nullptr);
  if (!tab_) return;
  // The tab control takes the box's own font, or the top-level window's font when the box has
  // none. The final 1 in WM_SETFONT asks for a redraw.
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
  if (!font)
    font = reinterpret_cast<HFONT>(SendMessageW(GetAncestor(box, GA_ROOT), WM_GETFONT, 0, 0));
  SendMessageW(tab_, WM_SETFONT, reinterpret_cast<WPARAM>(font), 1);
  ComputeDisplayArea();
  // A screen reader hears a list of tabs named as the box that hosts it, and each tab.
  const std::u16string name = ToUtf16(pictureBox.accessibleName());
  tabFacts_.name.assign(name.begin(), name.end());
  tabFacts_.role = ROLE_SYSTEM_PAGETABLIST;
  tabFacts_.items = win32::AccessibleItems::Tabs;
  // This hook answers accessibility messages from tabFacts_ first and passes every other message
  // on to the tab control's own procedure.
  tabHook_ = std::make_unique<win32::WindowSubclass>(
      tab_, [this](HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
        LRESULT result = 0;
        if (win32::AnswerFromFacts(h, message, wParam, lParam, tabFacts_, result)) return result;
        return DefSubclassProc(h, message, wParam, lParam);
      });
  boxHook_ = std::make_unique<win32::WindowSubclass>(
      box, [this](HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
        return CallBackWindowProc(h, message, wParam, lParam);
      });
}

void Win32TabStrip::Release() {
  // Both hooks are removed before DestroyWindow, so that no hook lambda is still attached while
  // the control is destroyed.
  boxHook_.reset();
  tabHook_.reset();
  // IsWindow is checked because the control may already have been destroyed along with its box.
  if (tab_ && IsWindow(tab_)) DestroyWindow(tab_);
  tab_ = nullptr;
}

int Win32TabStrip::TabsAdd(int index, const std::string& caption) {
  if (!tab_) return -1;
  std::u16string text = ToUtf16(caption);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = reinterpret_cast<LPWSTR>(text.data());
  item.cchTextMax = static_cast<int>(text.size());
  // Inserting a tab can add another row of tabs, which changes the insets, so the display area is
  // computed again after each insertion.
  int added = static_cast<int>(SendMessageW(tab_, TCM_INSERTITEMW, static_cast<WPARAM>(index),
                                            reinterpret_cast<LPARAM>(&item)));
  ComputeDisplayArea();
  return added;
}

int Win32TabStrip::SelectedItem() {
  if (!tab_) return 0;
  // TCM_GETCURSEL gives -1 when no tab is selected, so adding 1 yields 0 for that case and turns
  // index 1 into tab 2.
  return static_cast<int>(SendMessageW(tab_, TCM_GETCURSEL, 0, 0)) + 1;
}

void Win32TabStrip::SetSelectedItem(int n) {
  if (!tab_) return;
  int count = static_cast<int>(SendMessageW(tab_, TCM_GETITEMCOUNT, 0, 0));
  // With two tabs, n = 0 or n = 3 is ignored. TCM_SETCURSEL sends no TCN notifications, so neither
  // event fires.
  if (n < 1 || n > count) return;
  SendMessageW(tab_, TCM_SETCURSEL, static_cast<WPARAM>(n - 1), 0);
}

// The display area in the box's container, in 1/1440 inch: the box's place in its parent moved
// in by the control's insets, both converted at the window's DPI.
void Win32TabStrip::ComputeDisplayArea() {
  HWND box = tab_ ? GetParent(tab_) : nullptr;
  if (!box) return;
  RECT r{0, 0, 0, 0};
  // Given an empty rectangle and FALSE, TCM_ADJUSTRECT fills in the insets: positive amounts in
  // left and top, negative amounts in right and bottom. Adding those to the box's rectangle
  // shrinks it to the display area.
  SendMessageW(tab_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  RECT place{};
  GetWindowRect(box, &place);
  // This maps the rectangle from screen coordinates into the box's parent, treating it as two
  // points.
  MapWindowPoints(nullptr, GetParent(box), reinterpret_cast<POINT*>(&place), 2);
  // This is 15 twips per pixel at 96 dpi and 10 at 144 dpi. For example, a box at x = 8 with a
  // 2-pixel inset at 96 dpi gives a left of (8 + 2) × 15 = 150.
  float twips = 1440.0f / static_cast<float>(win32::WindowDpi(tab_));
  clientLeft_ = (place.left + r.left) * twips;
  clientTop_ = (place.top + r.top) * twips;
  clientWidth_ = (place.right - place.left + r.right - r.left) * twips;
  clientHeight_ = (place.bottom - place.top + r.bottom - r.top) * twips;
}

LRESULT Win32TabStrip::CallBackWindowProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  // The box goes, and the tab control with it; the subclass removes itself.
  if (message == WM_NCDESTROY) {
    tab_ = nullptr;
    return DefSubclassProc(box, message, wParam, lParam);
  }
  // Handlers that cause further messages to the box (a selection or focus change) do not
  // raise events again inside themselves.
  if (!busy_) {
    busy_ = true;
    switch (message) {
      case WM_ACTIVATE:
      case WM_SETFOCUS:
        // Activating or focusing the box hands keyboard focus on to the tab control inside it.
        if (tab_) SetFocus(tab_);
        break;
      case WM_SIZE:
        if (tab_) {
          // The low and high words of lParam carry the box's new client width and height.
          MoveWindow(tab_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
          ComputeDisplayArea();
        }
        break;
      case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // Returning TRUE from TCN_SELCHANGING keeps the current tab. busy_ is reset here because
        // this return skips the reset further down.
        if (header->hwndFrom == tab_ && header->code == TCN_SELCHANGING) {
          bool cancel = false;
          if (BeforeClick) BeforeClick(cancel);
          busy_ = false;
          return cancel ? TRUE : FALSE;
        }
        // TCN_SELCHANGE arrives only once the selection has changed, so Click runs only when
        // BeforeClick did not cancel.
        if (header->hwndFrom == tab_ && header->code == TCN_SELCHANGE && Click) Click();
        break;
      }
    }
    busy_ = false;
  }
  return DefSubclassProc(box, message, wParam, lParam);
}

}  // namespace pemka
