// Rules: a layout's window put in place when a window of its program (and title) appears.
//
// The watcher is told what the system reports (a window shown, moved or sized, the user's
// move/size loop beginning and ending, a window gone) with the time of a steady clock, and asks
// to be woken at NextDue. It never asks the time itself and never polls: nothing is due while
// no window is waited for.
//
// A window made or shown that a rule matches (never one of Pemka's, the shell's, a tool window or
// a child window) is watched until it has settled: shown, and no move or size of its own for
// kSettleQuietMs. Each wake-up also compares its frame with the one seen at the last, so a
// system that reports no moves of other programs' windows (Wine reports their creation only)
// still sees one that has not settled. Then the rule's entry is put on it, once. A window that
// does not settle within the rule's timeout is left alone and said in the log; one never shown
// by then is forgotten. One that does not answer is asked again each second while the rule's wait
// lasts (a program busy starting up), then skipped and said. With "keep", a window that moves
// itself away again is put back, at most kKeepLimit times; the user's move or size ends the watch
// at once, for that window until it appears again.
//
// A program often titles its window only after making it (Wine's Notepad makes it as "Notepad",
// then names it after its document before showing it), and a system that reports only the
// creation tells neither the showing nor the new title. So a new window of a rule's program whose
// title is none of that program's rules' yet is looked at again at each wake-up while the longest
// of those rules' waits lasts, and watched as above once its title is a rule's (that rule's wait
// counted from the window's appearance); one whose title never comes is forgotten without a word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/change_journal.h"
#include "foundation/window_system.h"
#include "presets/window_layout.h"

namespace pemka {

using Millis = std::uint64_t;

// How long a new window must stay still to count as settled.
inline constexpr Millis kSettleQuietMs = 250;
// A new window that does not answer is asked again this much later, while its rule's wait lasts.
inline constexpr Millis kNotAnsweringRetryMs = 1000;
// How many times "keep" puts a window back that moved itself away again.
inline constexpr int kKeepLimit = 3;

// What the rules did, for the user: the last kRuleLogLines lines, in memory only.
inline constexpr std::size_t kRuleLogLines = 300;
class RuleLog {
 public:
  // The time of day put before each line ("06:12:03"); none when unset.
  std::function<std::string()> clockText;
  void Add(const std::string& line);
  const std::deque<std::string>& lines() const { return lines_; }
  // Every line, each ended by CR LF, for a text box.
  std::string Text() const;

 private:
  std::deque<std::string> lines_;
};

class RuleWatcher {
 public:
  // A window's Z band and translucency go to `journal` first, as every other change's do.
  RuleWatcher(WindowSystem& windows, RuleLog& log, ChangeJournal* journal);

  // The rules of these layouts take the place of the ones before; the windows waited for are
  // forgotten.
  void SetRules(const std::vector<WindowLayout>& layouts);
  bool HasRules() const { return !rules_.empty(); }

  void Shown(WindowHandle h, Millis now);
  void Moved(WindowHandle h, Millis now);
  void UserMoveStarted(WindowHandle h);
  void Gone(WindowHandle h);
  // When Due should run next; nullopt while nothing is waited for.
  std::optional<Millis> NextDue() const;
  void Due(Millis now);

  // How a window's entry is put on it; PlaceLayoutWindow with the journal unless a test sets
  // another.
  std::function<PlaceResult(const LayoutWindow&, WindowHandle)> place;
  // Runs after each window put in place (the first time and each time keep puts it back).
  std::function<void(WindowHandle, const PlaceResult&)> placed;

  // The windows watched now (settling or kept), for tests and the dialog.
  std::size_t Watched() const { return watched_.size(); }

 private:
  struct Rule {
    std::string layout;
    LayoutWindow entry;
  };
  struct Watch {
    WindowHandle h = 0;
    // False while the window's title is none of its program's rules' yet: `rule` is unset, and
    // quietAt is the next look at its title.
    bool titled = true;
    std::size_t rule = 0;
    Millis appearedAt = 0;
    bool settled = false;  // put in place once: kept from now on
    Millis quietAt = 0;    // settled when nothing moves it until then
    Millis giveUpAt = 0;   // while settling
    bool movedSince = false;
    int putBack = 0;
    Rect target;    // the frame it was given
    Rect lastSeen;  // while settling: the frame at the last look
    bool wasVisible = false;
  };

  // What the rules make of a window: the rule it falls under, or else how long the rules of its
  // program wait for a window of theirs (0: no rule's program, or a window no rule may take).
  struct RuleLook {
    std::optional<std::size_t> rule;
    Millis programWait = 0;
  };
  RuleLook LookUp(WindowHandle h);
  // The rule's wait for its window, within its bounds.
  Millis WaitOf(std::size_t rule) const;
  // The window's title has become the rule's: from now on it is watched until it settles.
  void Titled(Watch& w, std::size_t rule, Millis now);
  Watch* Find(WindowHandle h);
  void Forget(WindowHandle h);
  // Puts the entry on the watched window; false when the watch ends.
  bool Put(WindowHandle h, bool again, Millis now);
  void Say(const Watch& w, const std::string& what);

  WindowSystem& windows_;
  RuleLog& log_;
  std::vector<Rule> rules_;
  std::vector<Watch> watched_;
};

}  // namespace pemka
