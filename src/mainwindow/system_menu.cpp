/*
 * Lists the entries for the main window's system menu in position order. Three of them, at
 * positions 1, 4 and 8, are separators with empty text, and only the About entry's text depends on
 * the product name.
 */
#include "mainwindow/system_menu.h"

#include "adjustment/change_reset.h"

namespace pemka {

std::vector<SystemMenuEntry> SystemMenuEntries(const std::string& productName) {
  return {{0, 0x0010, false, "オプション(&O)"},
          {1, 0x0020, true, ""},
          {2, 0x0030, false, productName + " について(&A)"},
          {3, 0x0040, false, "READMEを表示(&R)"},
          {4, 0x0050, true, ""},
          {5, 0x0060, false, "プリセットとホットキー(&P)"},
          {6, 0x0070, false, std::string(kResetCommandName) + "(&Z)"},
          {7, 0x0080, false, "拡張設定(&E)"},
          {8, 0x0090, true, ""}};
}

}  // namespace pemka
