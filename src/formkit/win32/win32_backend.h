// The Win32 backend of the form kit: creates a form's real windows from its layout table,
// scales the 96-dpi rectangles by the window's DPI, turns Win32 notifications into model events
// and model changes into Win32 calls, without echo loops.
#pragma once

#include <windows.h>

#include <map>
#include <memory>

#include "formkit/form.h"

namespace pemka::formkit {

class Win32Backend final : public FormBackend {
 public:
  explicit Win32Backend(HINSTANCE instance);
  ~Win32Backend() override;
  Win32Backend(const Win32Backend&) = delete;
  Win32Backend& operator=(const Win32Backend&) = delete;

  // Creates the form's top-level window (hidden) with the given styles and all its controls,
  // timers and menus. The window's caption is form.caption, its client area form.clientArea
  // scaled by the window's DPI. Returns nullptr when the window cannot be created.
  HWND CreateFormWindow(Form& form, DWORD style, DWORD exStyle, HWND owner = nullptr);

  // The window of a control or a form (nullptr when it has none).
  HWND WindowOf(const Control& control) const;
  HWND WindowOf(const Form& form) const;
  // The DPI the form's window is laid out for.
  int DpiOf(const Form& form) const;

  // Called by the message loop for every message before it is dispatched: gives the form of
  // the focused window its keyboard preview (onKeyDown sees the key first; nothing is consumed)
  // and lets dialog-style navigation run. Returns true when the message was handled.
  bool PreTranslateMessage(MSG& msg);

  // FormBackend
  int ShowMessageBox(const std::string& text, const std::string& caption,
                 std::uint32_t flags) override;
  void SetAppPointer(Pointer p, int resourceId) override;
  void DoEvents() override;
  void PopupMenu(Form& form, Menu& menu) override;
  void SetCapture(Control& c) override;
  void ReleaseCapture() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pemka::formkit
