// Gives every window Pemka made topmost, translucent or click-through what it had before, from
// the change journal: also after Pemka was restarted or had ended without closing.
#pragma once

#include <cstddef>
#include <string>

#include "foundation/change_journal.h"
#include "foundation/window_system.h"

namespace pemka {

// The command's name, as the system menu, the notification area's menu and the hotkeys show it.
inline constexpr const char* kResetCommandName = "変更したウィンドウをすべて元に戻す";

struct ResetOutcome {
  std::size_t restored = 0;      // given back what they had
  std::size_t notAnswering = 0;  // kept in the journal for a later try
};

// Puts back, on each window of the journal that is still the same window, its Z band (topmost or
// not), its translucency with its level and its click-through, within one deadline per window.
// Windows put back, and those gone or whose handle now belongs to another window, leave the
// journal; a window that does not answer stays in it.
ResetOutcome ResetChangedWindows(WindowSystem& windows, ChangeJournal& journal);

// What the reset did, for a notice.
std::string ResetReport(const ResetOutcome& outcome);
// The notice after a start that found windows changed by a run that did not end normally.
std::string UncleanEndNotice(std::size_t windows);

}  // namespace pemka
