#include "presets/window_rules.h"

#include <algorithm>

#include "adjustment/size_basis.h"
#include "foundation/title_pattern.h"
#include "foundation/win_constants.h"
#include "selection/target_rules.h"

namespace pemka {

void RuleLog::Add(const std::string& line) {
  lines_.push_back(clockText ? clockText() + " " + line : line);
  while (lines_.size() > kRuleLogLines) lines_.pop_front();
}

std::string RuleLog::Text() const {
  std::string text;
  for (const std::string& line : lines_) text.append(line).append("\r\n");
  return text;
}

RuleWatcher::RuleWatcher(WindowSystem& windows, RuleLog& log, ChangeJournal* journal)
    : place([&windows, journal](const LayoutWindow& entry, WindowHandle h) {
        return PlaceLayoutWindow(windows, entry, h, journal);
      }),
      windows_(windows),
      log_(log) {}

void RuleWatcher::SetRules(const std::vector<WindowLayout>& layouts) {
  rules_.clear();
  watched_.clear();
  for (const WindowLayout& layout : layouts)
    for (const LayoutWindow& entry : layout.windows)
      if (entry.rule) rules_.push_back({layout.name, entry});
}

RuleWatcher::RuleLook RuleWatcher::LookUp(WindowHandle h) {
  RuleLook look;
  if (rules_.empty() || !windows_.IsWindow(h)) return look;
  const auto style = static_cast<std::uint32_t>(windows_.GetWindowLongValue(h, win::kGwlStyle));
  const auto exStyle = static_cast<std::uint32_t>(windows_.GetWindowLongValue(h, win::kGwlExStyle));
  if ((style & win::kWsChild) || (exStyle & win::kWsExToolWindow)) return look;
  if (!CanBeTarget(windows_, h)) return look;
  const std::string program = windows_.GetProcessImageName(h);
  std::optional<std::string> title;  // read once, and only for a window of a rule's program
  for (std::size_t i = 0; i < rules_.size(); ++i) {
    if (!SameProgramName(rules_[i].entry.program, program)) continue;
    if (!title) title = windows_.GetWindowTextUtf8(h);
    if (TitleFits(rules_[i].entry, *title)) {
      look.rule = i;
      return look;
    }
    look.programWait = std::max(look.programWait, WaitOf(i));
  }
  return look;
}

Millis RuleWatcher::WaitOf(std::size_t rule) const {
  return static_cast<Millis>(std::clamp(rules_[rule].entry.settleTimeoutMs, kLeastSettleTimeoutMs,
                                        kLongestSettleTimeoutMs));
}

void RuleWatcher::Titled(Watch& w, std::size_t rule, Millis now) {
  w.titled = true;
  w.rule = rule;
  w.quietAt = now + kSettleQuietMs;
  w.giveUpAt = w.appearedAt + WaitOf(rule);
  w.lastSeen = BasisRect(windows_, w.h, SizeBasis::VisibleFrame).value_or(Rect{});
  w.wasVisible = windows_.IsWindowVisible(w.h);
}

RuleWatcher::Watch* RuleWatcher::Find(WindowHandle h) {
  auto it =
      std::find_if(watched_.begin(), watched_.end(), [h](const Watch& w) { return w.h == h; });
  return it == watched_.end() ? nullptr : &*it;
}

void RuleWatcher::Forget(WindowHandle h) {
  std::erase_if(watched_, [h](const Watch& w) { return w.h == h; });
}

void RuleWatcher::Say(const Watch& w, const std::string& what) {
  const Rule& rule = rules_[w.rule];
  log_.Add("「" + rule.layout + "」 " + DescribeEntry(rule.entry) + ": " + what);
}

void RuleWatcher::Shown(WindowHandle h, Millis now) {
  if (Watch* known = Find(h)) {
    // Where the system reports the showing, the window has its title by then, as a rule.
    if (!known->titled)
      if (const std::optional<std::size_t> rule = LookUp(h).rule) Titled(*known, *rule, now);
    return;
  }
  const RuleLook look = LookUp(h);
  if (!look.rule && !look.programWait) return;
  Watch w;
  w.h = h;
  w.appearedAt = now;
  if (look.rule) {
    Titled(w, *look.rule, now);
  } else {
    w.titled = false;
    w.quietAt = now + kSettleQuietMs;
    w.giveUpAt = now + look.programWait;
  }
  watched_.push_back(w);
}

void RuleWatcher::Moved(WindowHandle h, Millis now) {
  Watch* w = Find(h);
  if (!w || !w->titled) return;
  w->quietAt = now + kSettleQuietMs;
  w->movedSince = true;
  if (!w->settled) w->lastSeen = BasisRect(windows_, h, SizeBasis::VisibleFrame).value_or(Rect{});
}

void RuleWatcher::UserMoveStarted(WindowHandle h) {
  Watch* w = Find(h);
  if (!w) return;
  // The user's place wins: nothing is put back on this window until it appears again.
  if (w->titled)
    Say(*w, w->settled ? "ユーザーが動かしたため維持を終了 / the user moved it: keep ended"
                       : "ユーザーが動かしたため適用しません / the user moved it: not applied");
  Forget(h);
}

void RuleWatcher::Gone(WindowHandle h) {
  Watch* w = Find(h);
  if (!w) return;
  if (w->titled && !w->settled) Say(*w, "落ち着く前に閉じられました / closed before it settled");
  Forget(h);
}

std::optional<Millis> RuleWatcher::NextDue() const {
  std::optional<Millis> due;
  for (const Watch& w : watched_) {
    std::optional<Millis> at;
    if (!w.settled)
      at = std::min(w.quietAt, w.giveUpAt);
    else if (w.movedSince)
      at = w.quietAt;
    if (at && (!due || *at < *due)) due = at;
  }
  return due;
}

bool RuleWatcher::Put(WindowHandle h, bool again, Millis now) {
  const Watch* before = Find(h);
  if (!before) return false;
  const LayoutWindow entry = rules_[before->rule].entry;
  // Placing lets the system's messages run, and with them the reports of other windows: the
  // watches may change meanwhile, so this one is looked up again afterwards.
  const PlaceResult result = place(entry, h);
  if (placed) placed(h, result);
  Watch* found = Find(h);
  if (!found) return false;
  Watch& w = *found;
  // A program still busy starting up as its window appears is asked again a second later, for
  // as long as the rule's wait lasts; each try is bounded like any apply.
  if (result.problem == PlaceProblem::NotAnswering && !w.settled &&
      now + kNotAnsweringRetryMs < w.giveUpAt) {
    w.quietAt = now + kNotAnsweringRetryMs;
    return true;
  }
  if (result.problem == PlaceProblem::Gone || result.problem == PlaceProblem::NotAnswering ||
      result.problem == PlaceProblem::HigherRights) {
    Say(w, std::string("適用しません / skipped: ") + PlaceProblemText(result.problem));
    return false;
  }
  std::string what = again ? "元の位置に戻しました / put back" : "配置しました / placed";
  if (result.problem != PlaceProblem::None)
    what += std::string(": ") + PlaceProblemText(result.problem);
  Say(w, what);
  w.settled = true;
  w.movedSince = false;
  w.target = BasisRect(windows_, w.h, SizeBasis::VisibleFrame).value_or(Rect{});
  return entry.keep;
}

void RuleWatcher::Due(Millis now) {
  // One window is put in place per call, so the program's other messages (the user's clicks)
  // run between two placements of a burst; the others ready wait for the next call, which is due
  // at once. A window ready (shown and still) never times out while it waits its turn.
  std::vector<WindowHandle> due;
  for (const Watch& w : watched_) {
    if (!w.settled && (now >= w.quietAt || now >= w.giveUpAt)) due.push_back(w.h);
    if (w.settled && w.movedSince && now >= w.quietAt) due.push_back(w.h);
  }
  bool placedOne = false;
  for (WindowHandle h : due) {
    Watch* w = Find(h);
    if (!w) continue;
    bool goOn = true;
    if (!w->titled) {
      // Not placed at this wake-up even when its title has come: it is watched from now on.
      if (const std::optional<std::size_t> rule = LookUp(h).rule)
        Titled(*w, *rule, now);
      else if (now >= w->giveUpAt)
        goOn = false;
      else
        w->quietAt = now + kSettleQuietMs;
    } else if (!w->settled) {
      // Shown and where it was at the last look: still since then, as far as can be seen.
      const Rect frame = BasisRect(windows_, h, SizeBasis::VisibleFrame).value_or(Rect{});
      const bool visible = windows_.IsWindowVisible(h);
      if (frame != w->lastSeen || visible != w->wasVisible || !visible) {
        w->lastSeen = frame;
        w->wasVisible = visible;
        w->quietAt = now + kSettleQuietMs;
      }
      if (now >= w->quietAt) {
        if (placedOne) continue;
        placedOne = true;
        goOn = Put(h, false, now);
      } else if (now >= w->giveUpAt) {
        if (visible)
          Say(*w, "落ち着くのを待ちきれませんでした / timed out waiting for it to settle");
        goOn = false;
      }
    } else {
      if (placedOne) continue;
      w->movedSince = false;
      const LayoutWindow& entry = rules_[w->rule].entry;
      // Minimised or maximised since: the user's choice, which keep does not undo.
      const bool showChanged = windows_.IsIconic(h) != (entry.show == LayoutShow::Minimized) ||
                               windows_.IsZoomed(h) != (entry.show == LayoutShow::Maximized);
      const std::optional<Rect> frame = BasisRect(windows_, h, SizeBasis::VisibleFrame);
      if (!frame) {
        goOn = false;
      } else if (showChanged) {
        Say(*w, "最小化・最大化されたため維持を終了 / minimised or maximised: keep ended");
        goOn = false;
      } else if (*frame != w->target) {
        if (w->putBack >= kKeepLimit) {
          Say(*w, "維持の回数の上限に達しました / keep gave up after " +
                      std::to_string(kKeepLimit) + " times");
          goOn = false;
        } else {
          ++w->putBack;
          placedOne = true;
          goOn = Put(h, true, now);
        }
      }
    }
    if (!goOn) Forget(h);
  }
}

}  // namespace pemka
