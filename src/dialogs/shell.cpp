/*
 * Runs the shell's open through the Shell interface and reports a failing result to the user in an
 * error message box.
 */
#include "dialogs/shell.h"

#include "foundation/win_constants.h"

namespace pemka {

// Each listed failure code has its own message, and any other code of 32 or below gets the general
// one.
std::string ShellErrorText(std::intptr_t result) {
  switch (result) {
    case 0:
      return "メモリまたはリソースが足りません。";
    case 2:
      return "ファイルが見つかりません。";
    case 3:
      return "パスが見つかりません。";
    case 5:
      return "アクセスは拒否されました。";
    case 11:
      return "不正な形式の実行ファイルです。";
    case 27:
      return "関連付けが不完全です。";
    case 31:
      return "関連付けが指定されていません。";
    default:
      return "ファイルを開けません。";
  }
}

void ShellOpen(Shell& shell, formkit::FormServices& ui, const std::string& target,
               WindowHandle owner) {
  std::intptr_t result = shell.Open(target, owner);
  if (result > 32) return;
  ui.MsgBox(ShellErrorText(result), win::kMbIconError | win::kMbOk, "エラー");
}

}  // namespace pemka
