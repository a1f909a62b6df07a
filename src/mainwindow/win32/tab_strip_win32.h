// The tab strip on the system's tab control, created inside a picture box whose window is
// subclassed to receive the control's notifications.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "foundation/win32/accessible_win32.h"
#include "foundation/win32/window_subclass.h"
#include "mainwindow/tab_strip.h"

namespace pemka {

class Win32TabStrip final : public TabStrip {
 public:
  // windowOf finds the window of a control (the picture box handed to SetPictureBox).
  explicit Win32TabStrip(std::function<HWND(const formkit::Control&)> windowOf);
  ~Win32TabStrip() override;
  Win32TabStrip(const Win32TabStrip&) = delete;
  Win32TabStrip& operator=(const Win32TabStrip&) = delete;

  void SetPictureBox(formkit::Control& pictureBox) override;
  int TabsAdd(int index, const std::string& caption) override;
  int SelectedItem() override;
  void SetSelectedItem(int n) override;
  float ClientLeft() override { return clientLeft_; }
  float ClientTop() override { return clientTop_; }
  float ClientWidth() override { return clientWidth_; }
  float ClientHeight() override { return clientHeight_; }

  HWND hWnd() const { return tab_; }

 private:
  LRESULT CallBackWindowProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
  void Release();
  void ComputeDisplayArea();

  std::function<HWND(const formkit::Control&)> windowOf_;
  formkit::Control* pictureBox_ = nullptr;
  // What a screen reader is told of the tab control, by the hook on it (made after, gone before).
  win32::AccessibleFacts tabFacts_;
  std::unique_ptr<win32::WindowSubclass> boxHook_;  // on the picture box
  std::unique_ptr<win32::WindowSubclass> tabHook_;  // on the tab control
  HWND tab_ = nullptr;
  bool busy_ = false;
  float clientLeft_ = 0, clientTop_ = 0, clientWidth_ = 0, clientHeight_ = 0;
};

}  // namespace pemka
