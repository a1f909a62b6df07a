// The Win32 backend of the form kit: creates a form's real windows from its layout table,
// scales the 96-dpi rectangles by the window's DPI, turns Win32 notifications into model events
// and model changes into Win32 calls, without echo loops.
#pragma once

#include <windows.h>

#include <map>
#include <memory>

#include "formkit/form.h"

namespace pemka::formkit {

namespace win32_detail {
struct BackendShared;
}

class Win32Backend final : public FormBackend {
 public:
  explicit Win32Backend(HINSTANCE instance);
  ~Win32Backend() override;
  Win32Backend(const Win32Backend&) = delete;
  Win32Backend& operator=(const Win32Backend&) = delete;

  // Creates the form's top-level window (hidden) with the given styles and all its controls,
  // timers and menus. The window's caption is form.caption, its client area form.clientArea
  // scaled by the window's DPI. Returns nullptr when the window cannot be created.
  // The form must outlive its window (destroy the window first); closing the window
  // (WM_CLOSE) runs form.onQueryUnload and destroys it. The end of the session
  // (WM_ENDSESSION, wParam TRUE) runs form.onQueryUnload too and leaves the window; it runs
  // once in the window's life either way.
  HWND CreateFormWindow(Form& form, DWORD style, DWORD exStyle, HWND owner = nullptr);

  // The window of a control or a form (nullptr when it has none).
  HWND WindowOf(const Control& control) const;
  HWND WindowOf(const Form& form) const;
  // The DPI the form's window is laid out for.
  int DpiOf(const Form& form) const;

  // Called by the message loop for every message before it is dispatched: gives the form of
  // the focused window its keyboard preview (onKeyDown sees the key first; nothing is consumed
  // unless the form holds the keys, Form::holdKeys) and lets dialog-style navigation run. Ctrl+Tab
  // and Ctrl+PageDown select the next tab of a tab control in the form, Ctrl+Shift+Tab and
  // Ctrl+PageUp the previous one, round at the ends, notifying its parent as a click on the tab
  // does (TCN_SELCHANGING, then TCN_SELCHANGE). Returns true when the message was handled.
  bool PreTranslateMessage(MSG& msg);

  // Re-applies form.caption to the form's window.
  void UpdateCaption(Form& form);
  // Destroys the form's window (as closing it would, without onQueryUnload).
  void DestroyFormWindow(Form& form);
  // The form's tooltip window (nullptr when the form has no window).
  HWND TooltipOf(const Form& form) const;

  // Forms created after this call are laid out for the given DPI instead of their window's
  // (0: the window's own). For tests of the scaled layout.
  void SetDpiOverride(int dpi);
  // Lays the form out again for another DPI, as a change of monitor DPI does: fonts, controls
  // and the window's client area.
  void SetFormDpi(Form& form, int dpi);
  // Whether closing the program's last form window ends the message loop (PostQuitMessage);
  // on by default.
  void SetQuitOnLastWindow(bool quit);

  // FormBackend
  int ShowMessageBox(const std::string& text, std::uint32_t flags,
                     const std::string& caption) override;
  void SetAppPointer(Pointer p, int resourceId) override;
  void DoEvents() override;
  void PopupMenu(Form& form, Menu& menu) override;
  void SetCapture(Control& c) override;
  void ReleaseCapture() override;
  void ShowModal(Form& form, Form* owner) override;
  void CloseForm(Form& form) override;
  // The window's client area takes form.clientArea at the window's DPI.
  void ClientAreaChanged(Form& form) override;
  // A balloon tooltip of its own (not the form's tooltip window), below the anchor's centre,
  // taken away after a few seconds, at the next notice or with the form.
  void ShowNotice(Form& form, Control& anchor, const std::string& title,
                  const std::string& text) override;
  // The notice balloon's window (nullptr before the first notice).
  HWND NoticeOf(const Form& form) const;

 private:
  std::unique_ptr<win32_detail::BackendShared> impl_;
};

}  // namespace pemka::formkit
