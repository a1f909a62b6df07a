// The program's icon in the notification area: added, taken away, brought back when the task bar
// starts again (Explorer broadcasts "TaskbarCreated" to every top-level window), and a balloon.
// shell32 is loaded at the first use (see foundation/win32/system_function.h).
#pragma once

#include <windows.h>

#include <string>

namespace pemka {

class NotifyIcon {
 public:
  // `owner` receives `callbackMessage` with the mouse's message in lParam.
  NotifyIcon(HWND owner, UINT callbackMessage, HICON icon, std::string tip);
  NotifyIcon(const NotifyIcon&) = delete;
  NotifyIcon& operator=(const NotifyIcon&) = delete;
  ~NotifyIcon() { Remove(); }

  bool Add();
  void Remove();
  bool shown() const { return shown_; }
  // The owner's reaction to TaskbarCreatedMessage(): the icon comes back if it was shown.
  void TaskbarCreated();
  // A balloon from the icon (the icon is shown for it if it is not).
  bool ShowBalloon(const std::string& title, const std::string& text, bool warning);

  static UINT TaskbarCreatedMessage();

 private:
  bool Call(DWORD message, UINT flags, const std::string& title = {}, const std::string& text = {},
            DWORD infoFlags = 0);
  HWND owner_;
  UINT callbackMessage_;
  HICON icon_;
  std::string tip_;
  bool shown_ = false;
};

}  // namespace pemka
