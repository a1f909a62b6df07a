#include "adjustment/change_reset.h"

#include <vector>

#include "foundation/win_constants.h"

namespace pemka {

namespace {

// Within one deadline, once the window has answered; false when it did not answer.
bool PutBack(WindowSystem& windows, const JournalEntry& e) {
  const WindowHandle h = e.window.hWnd;
  CallDeadline deadline(windows, kForeignChangeDeadlineMs);
  auto answered = [](CallResult r) { return !r.NotAnswering(); };
  if (!answered(windows.CheckAnswering(h))) return false;
  const auto exStyle = static_cast<std::uint32_t>(windows.GetWindowLongValue(h, win::kGwlExStyle));
  if (((exStyle & win::kWsExTopmost) != 0) != e.topmost &&
      !answered(windows.SetWindowPos(h, e.topmost ? win::kHwndTopmost : win::kHwndNoTopmost, 0, 0,
                                     0, 0,
                                     win::kSwpNoSize | win::kSwpNoMove | win::kSwpNoActivate)))
    return false;
  // The style read above still has the Z band of before: the bit written back is the one just
  // set, so the style write never says the opposite of the SetWindowPos.
  std::uint32_t wanted = exStyle & ~(win::kWsExLayered | win::kWsExTransparent | win::kWsExTopmost);
  if (e.topmost) wanted |= win::kWsExTopmost;
  if (e.layered) wanted |= win::kWsExLayered;
  if (e.clickThrough) wanted |= win::kWsExTransparent;
  if ((wanted & ~win::kWsExTopmost) != (exStyle & ~win::kWsExTopmost) &&
      !answered(windows.SetWindowLongValue(h, win::kGwlExStyle, static_cast<std::int32_t>(wanted))))
    return false;
  return !e.layered || e.alpha == 0 ||
         answered(windows.SetLayeredWindowAttributes(h, 0, e.alpha, win::kLwaAlpha));
}

}  // namespace

ResetOutcome ResetChangedWindows(WindowSystem& windows, ChangeJournal& journal) {
  ResetOutcome outcome;
  std::vector<JournalWindow> done;
  // With what the command line wrote since.
  for (const JournalEntry& e : journal.Refresh().entries) {
    if (!IsSameWindow(windows, e.window)) {
      done.push_back(e.window);
    } else if (PutBack(windows, e)) {
      done.push_back(e.window);
      ++outcome.restored;
    } else {
      ++outcome.notAnswering;
    }
  }
  journal.Forget(done);
  return outcome;
}

std::string ResetReport(const ResetOutcome& outcome) {
  std::string text = outcome.restored == 0 && outcome.notAnswering == 0
                         ? "元に戻すウィンドウはありませんでした。"
                         : std::to_string(outcome.restored) + " 個のウィンドウを元に戻しました。";
  if (outcome.notAnswering > 0)
    text += "\r\n" + std::to_string(outcome.notAnswering) +
            " 個のウィンドウが応答していないため、元に戻せませんでした。もう一度お試しください。";
  return text;
}

std::string UncleanEndNotice(std::size_t windows) {
  return "前回は正常に終了しなかったため、変更したままのウィンドウが " + std::to_string(windows) +
         " 個あります。\r\nシステムメニューまたは通知領域のメニューの「" + kResetCommandName +
         "」で元に戻せます。";
}

}  // namespace pemka
