#include "commandline/command_runner.h"

#include <algorithm>

#include "adjustment/asked_change.h"
#include "adjustment/recorded_apply.h"
#include "adjustment/size_basis.h"
#include "adjustment/window_adjustment.h"
#include "commandline/command_help.h"
#include "foundation/title_pattern.h"
#include "foundation/utf16_text.h"
#include "foundation/win_constants.h"
#include "selection/target_rules.h"
#include "selection/window_list.h"

namespace pemka {

namespace {

int Code(CommandExit exit) { return static_cast<int>(exit); }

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

// What the request asks, in the form every way of asking shares.
AskedChange RequestChange(const CommandRequest& r) {
  AskedChange a;
  a.basis = r.basis;
  if (r.maximize) {
    a.show = ShowChange::Maximize;
  } else if (r.minimize) {
    a.show = ShowChange::Minimize;
  } else if (r.width && r.height) {
    a.size = SizeFrom::Typed;
    a.width = r.width;
    a.height = r.height;
  } else if (r.resolutionRow) {
    a.size = SizeFrom::Resolution;
    a.row = *r.resolutionRow;
  } else if (r.patternRow) {
    a.size = SizeFrom::Pattern;
    a.row = *r.patternRow;
  }
  if (r.topmost) a.zOrder = *r.topmost ? ZOrderChange::Topmost : ZOrderChange::NoTopmost;
  a.alpha = r.alpha;
  a.opaque = r.opaque;
  a.placement = r.move == MoveTo::Corner        ? Placement::Corner
                : r.move == MoveTo::Centre      ? Placement::Centre
                : r.move == MoveTo::NextMonitor ? Placement::NextMonitor
                                                : Placement::Keep;
  return a;
}

// The effects of the adjustment that are among `effects`, named in both languages.
std::string DescribeEffects(const CommandRequest& r, const Adjustment& a, unsigned effects) {
  std::string text;
  auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
  if (effects & kEffectShow) {
    if (a.show == ShowChange::Maximize) add("最大化 / maximize");
    if (a.show == ShowChange::Minimize) add("最小化 / minimize");
  }
  if ((effects & kEffectSize) && a.SizeAsked())
    add("サイズ / size " + std::to_string(*a.width) + "×" + std::to_string(*a.height) + " (" +
        BasisName(a.basis) + ")");
  if (effects & kEffectZOrder) {
    if (a.zOrder == ZOrderChange::Topmost) add("常に前面 / always on top");
    if (a.zOrder == ZOrderChange::NoTopmost) add("前面固定を解除 / not always on top");
  }
  if (effects & kEffectTranslucency) {
    if (a.alpha) add("透明度 / translucency " + std::to_string(*a.alpha));
    if (a.opaque) add("透明化を解除 / opaque");
  }
  if (effects & kEffectPlace) {
    if (a.placement == Placement::Corner) add("左上へ移動 / to the top-left corner");
    if (a.placement == Placement::Centre) add("中央へ移動 / to the centre");
    if (a.placement == Placement::NextMonitor) add("次のモニターへ移動 / to the next monitor");
  }
  // Which work area a pattern or a move measured, where it was the window's own monitor's.
  const bool measured = ((effects & kEffectSize) && r.patternRow) ||
                        ((effects & kEffectPlace) &&
                         (a.placement == Placement::Corner || a.placement == Placement::Centre));
  if (measured && a.workArea == WorkAreaOf::TargetMonitor && a.monitor) {
    const Rect& w = a.monitor->work;
    add("ウィンドウのあるモニターの作業領域 / work area of the window's monitor " +
        std::to_string(w.left) + "," + std::to_string(w.top) + " " + std::to_string(w.Width()) +
        "×" + std::to_string(w.Height()));
  }
  return text;
}

std::string DescribeAdjustment(const CommandRequest& r, const Adjustment& a) {
  return DescribeEffects(r, a, ~0u);
}

// One window: checked, changed, read back (as the preset says, where one is given). Returns its
// exit code.
int RunOn(WindowHandle h, const CommandRequest& r, const Preset* preset, WindowSystem& windows,
          CommandOutput& out, ChangeJournal* journal) {
  const std::string who = Describe(windows, h);
  // Built as the execute button builds its change; the work area is the one --monitor names.
  const Adjustment a =
      BuildAdjustment(windows, h, preset ? PresetChange(*preset) : RequestChange(r), r.workArea)
          .adjustment;
  if (r.dryRun) {
    out.Line("予定 / would do: " + who + ": " + DescribeAdjustment(r, a));
    return Code(CommandExit::Done);
  }
  if (windows.IsOfHigherIntegrity(h)) {
    out.Line(
        "変更できません（より高い権限のプログラムのウィンドウです） / Cannot change a window "
        "of a program running with higher rights: " +
        who);
    return Code(CommandExit::HigherRights);
  }
  // Through the one entry, so a change of the Z band or translucency is journaled as the running
  // Pemka's are, and its reset gives it back.
  const ApplyOutcome outcome =
      ApplyChange(windows, {.target = h, .adjustment = a, .activate = true, .journal = journal})
          .outcome;
  switch (outcome.reach) {
    case ApplyReach::Gone:
      out.Line("ウィンドウがなくなりました / The window has gone: " + who);
      return Code(CommandExit::NoWindow);
    case ApplyReach::NotAnswering:
      out.Line("応答がありません / Not answering: " + who);
      return Code(CommandExit::NotAnswering);
    case ApplyReach::Partly: {
      const unsigned made = outcome.made & EffectsOf(a);
      out.Line("途中で応答がなくなりました / Stopped answering partway: " + who +
               ": 済 / made: " + (made ? DescribeEffects(r, a, made) : std::string("-")) +
               "; 未 / not made: " + DescribeEffects(r, a, EffectsOf(a) & ~made));
      return Code(CommandExit::NotAnswering);
    }
    case ApplyReach::Done:
      break;
  }
  int code = Code(CommandExit::Done);
  if (outcome.sizeTaken) {
    const Rect& now = *outcome.sizeTaken;
    out.Line("サイズが違います / Size not taken: " + who + ": " +
             SizeNotAchievedText(*a.width, *a.height, now.Width(), now.Height()) + " (" +
             BasisName(a.basis) + ")");
    code = Code(CommandExit::SizeNotTaken);
  }
  if (const unsigned others = outcome.notTaken & ~kEffectSize) {
    out.Line("反映されませんでした / Not taken: " + who + ": " + DescribeEffects(r, a, others));
    code = std::max(code, Code(CommandExit::NotTaken));
  }
  if (code == Code(CommandExit::Done))
    out.Line("完了 / done: " + who + ": " + DescribeAdjustment(r, a));
  return code;
}

}  // namespace

std::vector<WindowHandle> MatchingWindows(const CommandRequest& r, WindowSystem& windows) {
  // A handle or the foreground may name any window but the shell's and Pemka's own.
  if (r.by == TargetBy::Handle || r.by == TargetBy::Foreground) {
    const WindowHandle h = r.by == TargetBy::Handle ? r.handle : windows.GetForegroundWindow();
    return h && windows.IsWindow(h) && CanBeTarget(windows, h) ? std::vector<WindowHandle>{h}
                                                               : std::vector<WindowHandle>{};
  }
  std::vector<WindowHandle> found;
  // Bounded: a Z order that changes while it is walked cannot keep the walk going.
  WindowHandle h = windows.GetWindow(windows.GetDesktopWindow(), win::kGwChild);
  for (int i = 0; h && i < 100000; ++i, h = windows.GetWindow(h, win::kGwHwndNext)) {
    // The windows the window list offers: shown, resizable, titled, of another program. The
    // desktop, the task bar and tool windows are never matched by a pattern.
    if (!IsOfferedWindow(windows, h) || windows.GetWindowTextUtf8(h).empty()) continue;
    bool match = false;
    switch (r.by) {
      case TargetBy::Title:
        match = windows.GetWindowTextUtf8(h) == r.target;
        break;
      case TargetBy::TitlePattern:
        match = TitleMatches(r.target, windows.GetWindowTextUtf8(h));
        break;
      case TargetBy::Process:
        match = SameProgramName(r.target, windows.GetProcessImageName(h));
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

int RunCommand(const CommandRequest& r, WindowSystem& windows, CommandOutput& out,
               const PresetBook* presets, ChangeJournal* journal) {
  if (r.help) {
    out.Line(CommandHelpText());
    return Code(CommandExit::Done);
  }
  const Preset* preset = nullptr;
  if (!r.preset.empty()) {
    preset = presets ? presets->Find(r.preset) : nullptr;
    if (!preset) {
      out.Line("プリセットがありません / No such preset: " + r.preset);
      return Code(CommandExit::BadArguments);
    }
  }
  const std::vector<WindowHandle> targets = MatchingWindows(r, windows);
  if (targets.empty()) {
    out.Line("一致するウィンドウがありません / No window matches");
    return Code(CommandExit::NoWindow);
  }
  int code = Code(CommandExit::Done);
  for (WindowHandle h : targets) code = std::max(code, RunOn(h, r, preset, windows, out, journal));
  // The program ends now, and nothing is left to take back a change that comes through later.
  if (!windows.LeaveNoChangeBehind())
    out.Line(
        "応答しなかったウィンドウへの変更が、応答を再開したときに反映されることがあります / A "
        "change to a window that did not answer may still arrive when it answers again");
  return code;
}

}  // namespace pemka
