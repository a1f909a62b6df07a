#include "selection/win32/highlight_frame_win32.h"

#include "foundation/win32/unique_handle.h"

namespace pemka {

namespace {

constexpr wchar_t kFrameClass[] = L"PemkaFrame";

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_SETCURSOR:
      // A click on a bar does not beep; the pointer stays the program's.
      return TRUE;
    case WM_ERASEBKGND: {
      // Only the bars are left of the window: all of it is the frame's colour.
      RECT rc{};
      GetClientRect(hwnd, &rc);
      if (auto brush = reinterpret_cast<HBRUSH>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
        FillRect(reinterpret_cast<HDC>(wp), &rc, brush);
      return 1;
    }
    default:
      return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

void RegisterFrameClass(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = FrameProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  wc.lpszClassName = kFrameClass;
  RegisterClassExW(&wc);  // already there from an earlier drag: fine
}

}  // namespace

Win32HighlightFrame::Win32HighlightFrame(HWND owner, std::int32_t borderWidth, std::uint32_t color,
                                         std::function<void(HWND)> created,
                                         std::function<void(HWND)> destroying)
    : thickness_(DrawnBorderWidth(borderWidth)), destroying_(std::move(destroying)) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterFrameClass(instance);
  hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kFrameClass, L"",
                          WS_POPUP, 0, 0, 0, 0, owner, nullptr, instance, nullptr);
  if (!hwnd_) return;
  brush_ = win32::Adopt<win32::UniqueBrush>(CreateSolidBrush(color & 0x00FFFFFF));
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(brush_.get()));
  if (created) created(hwnd_);
}

Win32HighlightFrame::~Win32HighlightFrame() {
  if (!hwnd_) return;
  if (destroying_) destroying_(hwnd_);
  DestroyWindow(hwnd_);
  brush_.reset();
}

void Win32HighlightFrame::ShowOn(const Rect& target) {
  if (!hwnd_) return;
  const int width = target.Width(), height = target.Height();
  bars_ = LayOutBars(width, height, thickness_, bars_);
  // The union of the bars; the single bars are ours to delete, the union the window's once set.
  auto region = win32::Adopt<win32::UniqueRegion>(CreateRectRgn(0, 0, 0, 0));
  if (region) {
    for (const Bar& b : bars_) {
      auto bar = win32::Adopt<win32::UniqueRegion>(
          CreateRectRgn(b.left, b.top, b.left + b.width, b.top + b.height));
      if (bar) CombineRgn(region.get(), region.get(), bar.get(), RGN_OR);
    }
    if (SetWindowRgn(hwnd_, region.get(), FALSE)) {
      // The window owns it now.
      win32::CountHandle(win32::HandleKind::Region, -1);
      (void)region.release();
    }
  }
  SetWindowPos(hwnd_, HWND_TOPMOST, target.left, target.top, width, height,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void Win32HighlightFrame::Hide() {
  if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

}  // namespace pemka
