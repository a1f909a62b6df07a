/*
 * Keeps one icon of an owner window in the notification area through Shell_NotifyIconW, reached
 * through win32::Late at its first use. Every operation goes through Call, which fills a fresh
 * NOTIFYICONDATAW with the same icon id, owner, callback message, icon and tip each time. shown_
 * records whether the shell holds the icon: Add and Remove set it, TaskbarCreated clears it and
 * adds again, and ShowBalloon adds the icon before the balloon when needed.
 */
#include "presets/win32/notify_icon_win32.h"

#include <shellapi.h>

#include "foundation/utf16_text.h"
#include "foundation/win32/system_function.h"

namespace pemka {

namespace {

// Every call uses this one id, so modify and delete reach the icon that was added.
constexpr UINT kIconId = 1;

template <std::size_t N>
void CopyText(wchar_t (&into)[N], const std::string& utf8) {
  std::u16string wide = ToUtf16(utf8);
  // Keeps at most N - 1 UTF-16 units and the terminator: a 200-unit tip in a 128-unit field keeps
  // 127.
  std::size_t n = wide.size() < N - 1 ? wide.size() : N - 1;
  for (std::size_t i = 0; i < n; ++i) into[i] = static_cast<wchar_t>(wide[i]);
  into[n] = 0;
}

}  // namespace

NotifyIcon::NotifyIcon(HWND owner, UINT callbackMessage, HICON icon, std::string tip)
    : owner_(owner), callbackMessage_(callbackMessage), icon_(icon), tip_(std::move(tip)) {}

UINT NotifyIcon::TaskbarCreatedMessage() {
  // Registered once on the first call and cached for the life of the process.
  static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
  return message;
}

bool NotifyIcon::Call(DWORD message, UINT flags, const std::string& title, const std::string& text,
                      DWORD infoFlags) {
  const auto notify = win32::Late<win32::kShellNotifyIconW>();
  // When the shell function cannot be loaded, every call fails and the icon counts as not shown.
  if (!notify) return false;
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = owner_;
  data.uID = kIconId;
  data.uFlags = flags;
  data.uCallbackMessage = callbackMessage_;
  data.hIcon = icon_;
  CopyText(data.szTip, tip_);
  CopyText(data.szInfoTitle, title);
  CopyText(data.szInfo, text);
  data.dwInfoFlags = infoFlags;
  return notify(message, &data) != FALSE;
}

bool NotifyIcon::Add() {
  if (shown_) return true;
  shown_ = Call(NIM_ADD, NIF_MESSAGE | NIF_ICON | NIF_TIP);
  return shown_;
}

void NotifyIcon::Remove() {
  if (!shown_) return;
  // The delete's result is ignored: the icon counts as gone either way.
  Call(NIM_DELETE, 0);
  shown_ = false;
}

void NotifyIcon::TaskbarCreated() {
  // The new task bar knows no icon: it is added again as new.
  if (!shown_) return;
  // Cleared so that Add does not return early and really adds the icon.
  shown_ = false;
  Add();
}

bool NotifyIcon::ShowBalloon(const std::string& title, const std::string& text, bool warning) {
  // No balloon when the icon cannot be added.
  if (!shown_ && !Add()) return false;
  return Call(NIM_MODIFY, NIF_INFO, title, text, warning ? NIIF_WARNING : NIIF_INFO);
}

}  // namespace pemka
