// The test side of pemka_targets.exe: starts it with pipes and speaks its line protocol.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/process.h"

namespace pemka::e2e {

struct TargetWindow {
  HWND hwnd = nullptr;
  HWND child = nullptr;  // the push button of "button", the MDI child of "mdi"
};

// A window's state as the targets program reads it in its own process.
struct TargetState {
  bool alive = false;
  bool visible = false;
  RECT rect{};
  DWORD style = 0;
  DWORD exStyle = 0;
  bool zoomed = false;
  bool iconic = false;
  int alpha = -1;  // -1: not layered, or no alpha set
  bool threadRunning = false;
  int clicks = 0;     // left clicks that reached the window
  std::string title;  // UTF-8
};

// Parses a "state" reply; nullopt when it is not one.
std::optional<TargetState> ParseTargetState(std::string_view reply);

class TargetsProgram {
 public:
  TargetsProgram() = default;
  ~TargetsProgram();
  TargetsProgram(const TargetsProgram&) = delete;
  TargetsProgram& operator=(const TargetsProgram&) = delete;

  bool Start(const std::wstring& exe);
  // Sends one command line and returns the reply line, or "err no reply" after the timeout.
  std::string Command(const std::string& line, Millis timeout = kActionTimeout);

  // kind is the kind with its own arguments ("resizable", "layered 128", "dialog at 10 10 300
  // 200"); the title follows it on the line.
  std::optional<TargetWindow> Open(std::string_view kind, std::string_view title = {});
  // n resizable windows on one thread of their own, titled "<title> 0001" and on; empty when
  // they could not be opened.
  std::vector<HWND> OpenMany(int n, std::string_view title);
  std::optional<TargetState> State(HWND hwnd);
  bool Hang(HWND hwnd, Millis duration);
  // Closes the window and waits (in the targets program) until it is gone.
  bool Close(HWND hwnd);
  // Closes every window, ends their threads and waits until no window of the program is left;
  // the program goes on as a new one would. True when nothing stayed.
  bool CloseAll();
  // Ends the targets program; true when it answered and ended.
  bool Quit();

  DWORD Pid() const { return process_.Pid(); }
  // A word on the program's command line that no other process has: the Unix process that
  // runs it under Wine is found by it (driver/unix_process.h).
  const std::string& Tag() const { return tag_; }
  const ChildProcess& Process() const { return process_; }
  const std::string& LastReply() const { return lastReply_; }

 private:
  ChildProcess process_;
  std::string lastReply_;
  std::string tag_;
};

}  // namespace pemka::e2e
