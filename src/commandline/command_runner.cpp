#include "commandline/command_runner.h"

#include <algorithm>

#include "adjustment/size_basis.h"
#include "adjustment/size_settings.h"
#include "adjustment/window_adjustment.h"
#include "commandline/command_help.h"
#include "foundation/utf16_text.h"
#include "foundation/win_constants.h"
#include "selection/window_list.h"

namespace pemka {

namespace {

int Code(CommandExit exit) { return static_cast<int>(exit); }

char LowerLatin(char16_t c) {
  return static_cast<char>(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c);
}

bool SameLetter(char16_t a, char16_t b) {
  return a == b || (a < 0x80 && b < 0x80 && LowerLatin(a) == LowerLatin(b));
}

// Matching on UTF-16 units: a ? stands for one unit, which is one character for every title but
// those with characters beyond the basic plane.
bool Matches(std::u16string_view pattern, std::u16string_view text) {
  size_t p = 0, t = 0, star = std::u16string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || SameLetter(pattern[p], text[t]))) {
      ++p, ++t;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      resume = t;
    } else if (star != std::u16string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

bool SameImageName(std::string_view wanted, std::string_view image) {
  if (SameIgnoringCase(wanted, image)) return true;
  // "notepad" names notepad.exe too.
  return image.size() > 4 && SameIgnoringCase(image.substr(image.size() - 4), ".exe") &&
         SameIgnoringCase(wanted, image.substr(0, image.size() - 4));
}

std::string HandleText(WindowHandle h) {
  const char* digits = "0123456789ABCDEF";
  std::string text;
  do {
    text.insert(text.begin(), digits[h % 16]);
    h /= 16;
  } while (h);
  return "0x" + text;
}

std::string Describe(WindowSystem& windows, WindowHandle h) {
  return HandleText(h) + " \"" + windows.GetWindowTextUtf8(h) + "\" (" +
         windows.GetProcessImageName(h) + ")";
}

const char* BasisName(SizeBasis basis) {
  switch (basis) {
    case SizeBasis::VisibleFrame:
      return "見える枠 / visible frame";
    case SizeBasis::ClientArea:
      return "クライアント領域 / client area";
    case SizeBasis::Window:
      break;
  }
  return "ウィンドウ全体 / window";
}

// The size the request asks for, as the settings panel would compute it.
void SizeOf(const CommandRequest& r, WindowSystem& windows, Adjustment& a) {
  if (r.width && r.height) {
    a.width = r.width;
    a.height = r.height;
  } else if (r.resolutionRow) {
    if (auto size = ResolutionSize(*r.resolutionRow)) {
      a.width = size->x;
      a.height = size->y;
    }
  } else if (r.patternRow) {
    if (auto size = PatternSize(*r.patternRow, windows.GetWorkArea())) {
      a.width = size->x;
      a.height = size->y;
    }
  }
}

Adjustment AdjustmentOf(const CommandRequest& r, WindowSystem& windows) {
  Adjustment a;
  a.basis = r.basis;
  if (r.maximize) {
    a.show = ShowChange::Maximize;
  } else if (r.minimize) {
    a.show = ShowChange::Minimize;
  } else {
    SizeOf(r, windows, a);
  }
  if (r.topmost) a.zOrder = *r.topmost ? ZOrderChange::Topmost : ZOrderChange::NoTopmost;
  a.alpha = r.alpha;
  a.opaque = r.opaque;
  a.placement = r.move == MoveTo::Corner   ? Placement::Corner
                : r.move == MoveTo::Centre ? Placement::Centre
                                           : Placement::Keep;
  return a;
}

std::string DescribeAdjustment(const Adjustment& a) {
  std::string text;
  auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
  if (a.show == ShowChange::Maximize) add("最大化 / maximize");
  if (a.show == ShowChange::Minimize) add("最小化 / minimize");
  if (a.SizeAsked())
    add("サイズ / size " + std::to_string(*a.width) + "×" + std::to_string(*a.height) + " (" +
        BasisName(a.basis) + ")");
  if (a.zOrder == ZOrderChange::Topmost) add("常に前面 / always on top");
  if (a.zOrder == ZOrderChange::NoTopmost) add("前面固定を解除 / not always on top");
  if (a.alpha) add("透明度 / translucency " + std::to_string(*a.alpha));
  if (a.opaque) add("透明化を解除 / opaque");
  if (a.placement == Placement::Corner) add("左上へ移動 / to the top-left corner");
  if (a.placement == Placement::Centre) add("中央へ移動 / to the centre");
  return text;
}

// One window: checked, changed, read back. Returns its exit code.
int RunOn(WindowHandle h, const Adjustment& a, bool dryRun, WindowSystem& windows,
          CommandOutput& out) {
  const std::string who = Describe(windows, h);
  if (dryRun) {
    out.Line("予定 / would do: " + who + ": " + DescribeAdjustment(a));
    return Code(CommandExit::Done);
  }
  if (windows.IsOfHigherIntegrity(h)) {
    out.Line(
        "変更できません（より高い権限のプログラムのウィンドウです） / Cannot change a window "
        "of a program running with higher rights: " +
        who);
    return Code(CommandExit::HigherRights);
  }
  if (windows.IsHungAppWindow(h) ||
      !windows.SendMessageBounded(h, win::kWmNull, 0, 0, kAnswerProbeTimeoutMs)) {
    if (!windows.IsWindow(h)) {
      out.Line("ウィンドウがなくなりました / The window has gone: " + who);
      return Code(CommandExit::NoWindow);
    }
    out.Line("応答がありません / Not answering: " + who);
    return Code(CommandExit::NotAnswering);
  }
  ReadyTarget(windows, h, windows.IsZoomed(h), true);
  ApplyAdjustment(windows, h, a);
  if (auto now = SizeTakenInstead(windows, h, a)) {
    out.Line("サイズが違います / Size not taken: " + who + ": " +
             SizeNotAchievedText(*a.width, *a.height, now->Width(), now->Height()) + " (" +
             BasisName(a.basis) + ")");
    return Code(CommandExit::SizeNotTaken);
  }
  out.Line("完了 / done: " + who + ": " + DescribeAdjustment(a));
  return Code(CommandExit::Done);
}

}  // namespace

bool TitleMatches(std::string_view pattern, std::string_view title) {
  return Matches(ToUtf16(pattern), ToUtf16(title));
}

std::vector<WindowHandle> MatchingWindows(const CommandRequest& r, WindowSystem& windows) {
  if (r.by == TargetBy::Handle)
    return windows.IsWindow(r.handle) ? std::vector<WindowHandle>{r.handle}
                                      : std::vector<WindowHandle>{};
  if (r.by == TargetBy::Foreground) {
    const WindowHandle h = windows.GetForegroundWindow();
    return h ? std::vector<WindowHandle>{h} : std::vector<WindowHandle>{};
  }
  std::vector<WindowHandle> found;
  // Bounded: a Z order that changes while it is walked cannot keep the walk going.
  WindowHandle h = windows.GetWindow(windows.GetDesktopWindow(), win::kGwChild);
  for (int i = 0; h && i < 100000; ++i, h = windows.GetWindow(h, win::kGwHwndNext)) {
    // The windows the window list offers: shown, resizable, titled, of another program. The
    // desktop, the task bar and tool windows are never matched by a pattern.
    if (!IsOfferedWindow(windows, h) || !windows.BelongsToOtherProcess(h) ||
        windows.GetWindowTextUtf8(h).empty())
      continue;
    bool match = false;
    switch (r.by) {
      case TargetBy::Title:
        match = windows.GetWindowTextUtf8(h) == r.target;
        break;
      case TargetBy::TitlePattern:
        match = TitleMatches(r.target, windows.GetWindowTextUtf8(h));
        break;
      case TargetBy::Process:
        match = SameImageName(r.target, windows.GetProcessImageName(h));
        break;
      default:
        break;
    }
    if (!match) continue;
    found.push_back(h);
    if (!r.all) break;
  }
  return found;
}

int RunCommand(const CommandRequest& r, WindowSystem& windows, CommandOutput& out) {
  if (r.help) {
    out.Line(CommandHelpText());
    return Code(CommandExit::Done);
  }
  const std::vector<WindowHandle> targets = MatchingWindows(r, windows);
  if (targets.empty()) {
    out.Line("一致するウィンドウがありません / No window matches");
    return Code(CommandExit::NoWindow);
  }
  const Adjustment a = AdjustmentOf(r, windows);
  int code = Code(CommandExit::Done);
  for (WindowHandle h : targets) code = std::max(code, RunOn(h, a, r.dryRun, windows, out));
  return code;
}

}  // namespace pemka
