/*
 * Drives pemka_targets.exe over its stdin/stdout pipes. Command writes each request as one line
 * and reads one reply line back, with a timeout. The typed methods build the request and parse the
 * space-separated key=value fields of the reply. Replies that succeed start with "ok " or are
 * exactly "ok". Anything else, including the "err no reply" that Command returns when no reply
 * comes, makes the parsers give nullopt, an empty list or false. Start runs first and checks the
 * program with a ping.
 */
#include "driver/targets_client.h"

#include <charconv>
#include <cstdint>

namespace pemka::e2e {
namespace {

// The value after " key=" up to the next space; empty when the key is missing.
std::string_view Field(std::string_view reply, std::string_view key) {
  // The leading space keeps one key from matching the tail of another, so "style" does not match
  // inside " exstyle=". The first occurrence wins, which is why the title, whose text may hold
  // anything, is read on its own.
  std::string needle = " " + std::string(key) + "=";
  size_t at = reply.find(needle);
  if (at == std::string_view::npos) return {};
  std::string_view value = reply.substr(at + needle.size());
  return value.substr(0, value.find(' '));
}

template <typename T>
bool ParseInto(std::string_view text, T& out, int base = 10) {
  // Only base 16 drops a "0x" prefix. The text must be non-empty and consumed in full, so "12a"
  // fails instead of giving 12.
  if (base == 16 && text.substr(0, 2) == "0x") text.remove_prefix(2);
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
  return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

HWND ParseHwnd(std::string_view text) {
  std::uintptr_t value = 0;
  // Window handles travel as decimal numbers, the same form HwndText writes. Text that does not
  // parse gives nullptr.
  if (!ParseInto(text, value)) return nullptr;
  return reinterpret_cast<HWND>(value);
}

std::string HwndText(HWND hwnd) { return std::to_string(reinterpret_cast<std::uintptr_t>(hwnd)); }

}  // namespace

std::optional<TargetState> ParseTargetState(std::string_view reply) {
  if (reply.substr(0, 3) != "ok ") return std::nullopt;
  TargetState s;
  s.alive = Field(reply, "alive") == "1";
  // A window that is gone carries no other fields, so the rest keep their defaults.
  if (!s.alive) return s;
  s.visible = Field(reply, "visible") == "1";
  s.zoomed = Field(reply, "zoomed") == "1";
  s.iconic = Field(reply, "iconic") == "1";
  s.threadRunning = Field(reply, "thread") == "1";
  std::string_view rect = Field(reply, "rect");
  // rect reads as "left,top,right,bottom", so "10,20,310,220" fills the four in that order. A
  // missing part leaves an empty piece that fails to parse, and the whole reply is then rejected.
  LONG* parts[] = {&s.rect.left, &s.rect.top, &s.rect.right, &s.rect.bottom};
  for (LONG* part : parts) {
    size_t comma = rect.find(',');
    if (!ParseInto(rect.substr(0, comma), *part)) return std::nullopt;
    rect.remove_prefix(comma == std::string_view::npos ? rect.size() : comma + 1);
  }
  if (!ParseInto(Field(reply, "style"), s.style, 16) ||
      !ParseInto(Field(reply, "exstyle"), s.exStyle, 16) ||
      !ParseInto(Field(reply, "alpha"), s.alpha) || !ParseInto(Field(reply, "clicks"), s.clicks)) {
    return std::nullopt;
  }
  // The title is last and may hold spaces.
  size_t at = reply.find(" title=");
  if (at == std::string_view::npos) return std::nullopt;
  // 7 is the length of " title="; everything after it, spaces included, is the title.
  s.title = std::string(reply.substr(at + 7));
  return s;
}

TargetsProgram::~TargetsProgram() {
  // Only a running program is asked to quit, so the destructor does nothing after a failed Start
  // or an earlier Quit.
  if (process_.Running()) Quit();
}

bool TargetsProgram::Start(const std::wstring& exe) {
  // The process id, a count of starts shared by every instance in this process, and the tick count
  // make up the tag. The second start in process 1234 gives "--pemka-targets-tag=1234-2-" followed
  // by the ticks.
  static int started = 0;
  tag_ = "--pemka-targets-tag=" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(++started) + "-" + std::to_string(GetTickCount());
  // The tag holds only ASCII, so widening it one char at a time is exact.
  if (!process_.Start(exe, std::wstring(tag_.begin(), tag_.end()), {.pipes = true})) return false;
  return Command("ping", kStartTimeout) == "ok";
}

std::string TargetsProgram::Command(const std::string& line, Millis timeout) {
  // Set in advance, so that a failed write, or a read that times out or reaches the end of the
  // output, returns this text, and LastReply() shows it.
  lastReply_ = "err no reply";
  if (!process_.WriteLine(line)) return lastReply_;
  if (auto reply = process_.ReadLine(timeout)) lastReply_ = *reply;
  return lastReply_;
}

std::optional<TargetWindow> TargetsProgram::Open(std::string_view kind, std::string_view title) {
  std::string line = "open " + std::string(kind);
  if (!title.empty()) line += " " + std::string(title);
  std::string reply = Command(line);
  if (reply.substr(0, 3) != "ok ") return std::nullopt;
  TargetWindow w;
  w.hwnd = ParseHwnd(Field(reply, "hwnd"));
  // The child field is optional, while a missing or unparsable hwnd rejects the reply.
  if (!Field(reply, "child").empty()) w.child = ParseHwnd(Field(reply, "child"));
  if (!w.hwnd) return std::nullopt;
  return w;
}

std::vector<HWND> TargetsProgram::OpenMany(int n, std::string_view title) {
  // Gets three start bounds, which is 180 s.
  std::string reply =
      Command("many " + std::to_string(n) + " " + std::string(title), kStartTimeout * 3);
  std::vector<HWND> hwnds;
  if (reply.substr(0, 3) != "ok ") return hwnds;
  std::string_view list = Field(reply, "hwnds");
  while (!list.empty()) {
    size_t comma = list.find(',');
    // Entries that do not parse are dropped, so the list can be shorter than n.
    if (HWND h = ParseHwnd(list.substr(0, comma))) hwnds.push_back(h);
    list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
  }
  return hwnds;
}

std::optional<TargetState> TargetsProgram::State(HWND hwnd) {
  return ParseTargetState(Command("state " + HwndText(hwnd)));
}

bool TargetsProgram::Hang(HWND hwnd, Millis duration) {
  return Command("hang " + HwndText(hwnd) + " " + std::to_string(duration.count())) == "ok";
}

bool TargetsProgram::Close(HWND hwnd) {
  // Only the exact reply "ok closed=1" counts as closed.
  return Command("close " + HwndText(hwnd), kActionTimeout * 2) == "ok closed=1";
}

bool TargetsProgram::CloseAll() {
  // The program waits up to 15 s for threads that hang; the reply comes after that.
  return Command("closeall", kStartTimeout) == "ok";
}

bool TargetsProgram::Quit() {
  bool answered = Command("quit", kActionTimeout * 2) == "ok";
  bool ended = process_.WaitForExit(kActionTimeout);
  // Kill runs whether or not the program answered, so it is gone after Quit either way; the result
  // still tells whether it quit by itself.
  process_.Kill();
  return answered && ended;
}

}  // namespace pemka::e2e
