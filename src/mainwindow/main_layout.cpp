/*
 * Builds the main window from one table of rows, each giving a control's name, kind, container,
 * 96-dpi rectangle, caption, tooltip and look flags, and then adds the window's icon, its
 * pictures, a timer, a pop-up menu and the names a screen reader speaks. BuildMainWindow must run
 * before BindMainControls, which looks up every control by the name its row gave it and groups the
 * references into MainControls, with the window-list page and the settings side as their own
 * parts. ShowMoreSwitchesRow is the only place here that changes the window after it is built. It
 * shows or hides the fra(10) row and switches the client height between the two constants to
 * match.
 */
#include "mainwindow/main_layout.h"

#include "foundation/app.h"

namespace pemka {

using formkit::Kind;
using formkit::LayoutRow;
using namespace formkit;  // the layout flags

// Lines end in \r\n, and the empty pair in the middle leaves one blank line between the two
// paragraphs of the label.
const char* const kKaisetsuText =
    "上のアイコンをドラッグし、スタイルを変更したいウィンドウの上に\r\n"
    "ドロップして下さい。\r\n\r\n"
    "ドラッグしたままサイズ変更可能なウィンドウの上にマウスを置くと\r\n"
    "ターゲットとなるウィンドウに合わせて、枠が表示されます。";

namespace {

// Rows are created in this order; a row lies above the rows before it in the same container, so
// the option buttons and the captions that sit on frame edges come after their frames.
const LayoutRow kControls[] = {
    // The two ways of picking, on a tab strip.
    {"picTab", Kind::PictureBox, nullptr, {8, 8, 345, 373}},
    {"fraSelType(1)",
     Kind::Frame,
     nullptr,
     {8, 52, 345, 297},
     "ウィンドウをドラッグ＆ドロップで指定",
     "",
     kBold | kDarkBlue | kBorder},
    {"picDrag", Kind::PictureBox, "fraSelType(1)", {136, 52, 64, 64}, "", "", kWindowBack},
    {"imgTarget", Kind::Image, "picDrag", {24, 28, 32, 32}, "", "このアイコンをドラッグします。"},
    {"lblKaisetsu", Kind::Label, "fraSelType(1)", {24, 132, 297, 61}, "", "", kTransparent},
    {"fraSelType(2)",
     Kind::Frame,
     nullptr,
     {8, 52, 345, 297},
     "ウィンドウ一覧から指定",
     "",
     kBold | kDarkBlue | kBorder},
    {"lstWindows",
     Kind::ListBox,
     "fraSelType(2)",
     {4, 8, 261, 220},
     "",
     "右クリックで、コンテキストメニューが表示されます。"},
    {"lstHWND", Kind::ListBox, "fraSelType(2)", {8, 36, 289, 88}, "", "", kHidden},
    {"picButton", Kind::PictureBox, "fraSelType(2)", {268, 176, 65, 53}},
    {"cmdReload", Kind::Button, "picButton", {0, 0, 65, 21}, "更新(&D)", "一覧を更新します。"},
    {"cmdExec",
     Kind::Button,
     "picButton",
     {0, 24, 65, 29},
     "実行(&E)",
     "選択したウィンドウに対して、サイズ変更を実行します。"},
    {"chkAutoReloadList",
     Kind::CheckBox,
     "fraSelType(2)",
     {60, 236, 157, 13},
     "一覧を定期的に更新する(&P)",
     "サイズ変更可能なウィンドウ一覧を、定期的に自動更新します。"},

    // The target information panel.
    {"fra(1)",
     Kind::Frame,
     nullptr,
     {16, 304, 329, 69},
     "ターゲットウィンドウ情報",
     "",
     kDarkBlue | kBorder},
    {"lbl(6)", Kind::Label, "fra(1)", {8, 20, 38, 12}, "タイトル", "", kAlignRight},
    {"lblWinTitle",
     Kind::Label,
     "fra(1)",
     {52, 18, 269, 17},
     "",
     "ターゲットウィンドウのタイトルが表示されます。",
     kBorder},
    {"lbl(7)", Kind::Label, "fra(1)", {8, 44, 38, 12}, "サイズ", "", kAlignRight},
    {"lbl(10)", Kind::Label, "fra(1)", {52, 44, 13, 13}, "幅", "", kAlignRight},
    {"lblWinWidth",
     Kind::Label,
     "fra(1)",
     {68, 42, 33, 17},
     "",
     "ターゲットウィンドウの幅が表示されます。",
     kBorder | kAlignRight},
    {"lbl(8)", Kind::Label, "fra(1)", {105, 44, 12, 12}, "px"},
    {"lbl(1)", Kind::Label, "fra(1)", {128, 44, 25, 13}, "高さ", "", kAlignRight},
    {"lblWinHeight",
     Kind::Label,
     "fra(1)",
     {156, 42, 33, 17},
     "",
     "ターゲットウィンドウの高さが表示されます。",
     kBorder | kAlignRight},
    {"lbl(9)", Kind::Label, "fra(1)", {192, 44, 12, 12}, "px"},
    {"lblWinMaxMin", Kind::Label, "fra(1)", kStateLabel, "", kStateTip, kBorder | kAlignCenter},

    // The settings side.
    {"picContainer", Kind::PictureBox, nullptr, {364, 8, 345, 413}},
    {"fra(0)",
     Kind::Frame,
     "picContainer",
     {0, 0, 345, 413},
     "ターゲットウィンドウの設定",
     "",
     kDarkBlue | kBorder},
    {"fra(7)", Kind::Frame, "fra(0)", {8, 20, 329, 221}, "", "", kBorder},
    {"fra(2)", Kind::Frame, "fra(7)", {8, 20, 313, 49}, "", "", kBorder},
    {"lbl(0)", Kind::Label, "fra(2)", {8, 22, 12, 12}, "幅", "", kAlignRight},
    {"txtWidth", Kind::TextBox, "fra(2)", {24, 18, 33, 19}, "", "幅を入力します。", kAlignRight},
    {"lbl(4)", Kind::Label, "fra(2)", {60, 20, 12, 12}, "px"},
    {"lbl(3)", Kind::Label, "fra(2)", {80, 22, 25, 13}, "高さ", "", kAlignRight},
    {"txtHeight",
     Kind::TextBox,
     "fra(2)",
     {108, 18, 33, 19},
     "",
     "高さを入力します。",
     kAlignRight},
    {"lbl(5)", Kind::Label, "fra(2)", {144, 20, 12, 12}, "px"},
    // 4 pixels wider while another ratio than 4:3 is chosen (SizeSettings::ShowRatio), so that
    // "16：10" fits.
    {"chkVGA",
     Kind::CheckBox,
     "fra(2)",
     {168, 22, 137, 13},
     "4：3比率に自動計算(&V)",
     "入力された値から、縦横比が自動的に4：3になるように数値を計算します。(※ "
     "SXGA(1280*1024)は5：4比率になるため、幅を1280に指定すると、高さは960になります。)"},
    {"fra(3)", Kind::Frame, "fra(7)", {8, 80, 141, 45}, "", "", kBorder},
    {"lstResolution",
     Kind::DropDownList,
     "fra(3)",
     {12, 16, 117, 20},
     "",
     "解像度を選択します。",
     0,
     "ＭＳ ゴシック"},
    {"fra(8)", Kind::Frame, "fra(7)", {156, 80, 165, 45}, "", "", kBorder},
    {"lstPattern", Kind::DropDownList, "fra(8)", {8, 16, 149, 20}, "", "条件を選択します。"},
    {"chkMove0", Kind::CheckBox, "fra(7)", {8, 140, 157, 13}, "デスクトップの左上に移動(&M)"},
    {"chkCentering", Kind::CheckBox, "fra(7)", {172, 140, 149, 13}, "デスクトップの中央に移動(&I)"},
    {"fra(4)", Kind::Frame, "fra(7)", {8, 168, 313, 45}, "", "", kBorder},
    {"chkCompulsion",
     Kind::CheckBox,
     "fra(4)",
     {8, 0, 285, 13},
     "どんなウィンドウ/コントロールでも強制的にサイズ変更(&C)",
     "どんなウィンドウやコントロールでも、強制的にサイズ変更しちゃいます。マウスドラッグによるウ"
     "ィンドウ指定でのみ、有効です。"},
    {"chkMaxMin(0)",
     Kind::CheckBox,
     "fra(4)",
     {28, 20, 117, 13},
     "ウィンドウ最大化(&X)",
     "ターゲットウィンドウを最大化します。"},
    {"chkMaxMin(1)",
     Kind::CheckBox,
     "fra(4)",
     {176, 20, 113, 13},
     "ウィンドウ最小化(&I)",
     "ターゲットウィンドウを最小化します。"},
    {"lblCaption(0)", Kind::Label, "fra(7)", {8, 0, 37, 12}, " サイズ ", "", kDarkBlue | kAutoSize},
    {"fra(9)", Kind::Frame, "fra(0)", {8, 248, 329, 157}, "", "", kBorder},
    {"fra(5)", Kind::Frame, "fra(9)", {8, 20, 313, 45}, "", "", kBorder},
    {"chkAlwaysTop",
     Kind::CheckBox,
     "fra(5)",
     {8, 0, 169, 13},
     "ウィンドウを常に前面に表示(&H)",
     "ターゲットウィンドウを、常に前面に表示するようにします。MDI子ウィンドウは指定出来ません。"},
    {"chkNoChangeWindowSize",
     Kind::CheckBox,
     "fra(5)",
     {72, 20, 161, 13},
     "ウィンドウサイズは変えない(&W)",
     "ウィンドウサイズは変更せずに、ウィンドウを常に前面に置く処理だけ行います。",
     kDisabled},
    {"fra(6)", Kind::Frame, "fra(9)", {8, 76, 313, 73}, "", "", kBorder},
    {"chkTransparent",
     Kind::CheckBox,
     "fra(6)",
     {8, 0, 145, 13},
     "ウィンドウを透明化する(&T)",
     "ターゲットウィンドウを透明化します。MDI子ウィンドウは指定出来ません。"},
    {"hscLevel", Kind::HScrollBar, "fra(6)", {20, 18, 165, 17}},
    {"Label1", Kind::Label, "fra(6)", {210, 20, 42, 12}, "透明度："},
    {"txtLevel",
     Kind::TextBox,
     "fra(6)",
     {254, 16, 37, 18},
     "",
     "透明度を、10から255の間で指定します。",
     kAlignRight},
    {"chkNoChangeWindowSize_Dummy",
     Kind::CheckBox,
     "fra(6)",
     {76, 48, 161, 13},
     "ウィンドウサイズは変えない(&Y)",
     "ウィンドウサイズは変更せずに、ウィンドウを透明化する処理だけ行います。",
     kDisabled},
    {"lblCaption(1)",
     Kind::Label,
     "fra(9)",
     {8, 0, 44, 12},
     " スタイル ",
     "",
     kDarkBlue | kAutoSize},
    {"optSelect(0)",
     Kind::OptionButton,
     "picContainer",
     {20, 40, 85, 13},
     "数値指定(&N)",
     "ウィンドウのサイズを、数値で指定します。"},
    {"optSelect(1)",
     Kind::OptionButton,
     "picContainer",
     {20, 100, 97, 13},
     "解像度指定(&R)",
     "ウィンドウのサイズを、解像度を選んで指定します。"},
    {"optSelect(2)",
     Kind::OptionButton,
     "picContainer",
     {168, 100, 153, 13},
     "デスクトップを基準に計算(&D)",
     "デスクトップ作業領域のサイズを元にサイズを計算する条件を選んで指定します。"},

    // The bottom row.
    {"imgIcon", Kind::Image, nullptr, {8, 390, 32, 32}, "", "アプリケーションについて", kBorder},
    {"cmdOption",
     Kind::Button,
     nullptr,
     {124, 392, 113, 29},
     "オプション(&O)",
     "オプション画面を表示します。"},
    {"cmdUndo",
     Kind::Button,
     nullptr,
     {276, 392, 77, 29},
     "元に戻す(&U)",
     "直前に行った処理を元に戻します。",
     kDisabled},

    // The two more boxes of the extensions dialog, in a row of their own below everything else:
    // hidden (and the window without their room) until they are switched on.
    {"fra(10)",
     Kind::Frame,
     nullptr,
     {364, kMainClientHeight, 345, 45},
     "その他の設定",
     "",
     kDarkBlue | kBorder | kHidden},
    {"chkNextMonitor",
     Kind::CheckBox,
     "fra(10)",
     {8, 20, 157, 13},
     "次のモニターへ移動(&J)",
     "ターゲットウィンドウを次のモニターへ移動します。作業領域に対する位置と大きさの割合は変わりま"
     "せん。"},
    {"chkClickThrough",
     Kind::CheckBox,
     "fra(10)",
     {172, 20, 145, 13},
     "クリックを透過する(&K)",
     "透明化したウィンドウがマウスのクリックを受け付けず、下にあるウィンドウに届くようにします。"
     "ウィンドウを透明化する時だけ選べます。",
     kDisabled},
};

// The names a screen reader gives the controls whose name does not follow from the table:
// pictures, containers, and fields without a label before them.
const formkit::AccessibleNameRow kAccessibleNames[] = {
    {"picTab", "ウィンドウの指定方法"},
    {"picDrag", "ドラッグ＆ドロップ"},
    {"imgTarget", "ドラッグするアイコン"},
    {"lstWindows", "ウィンドウ一覧"},
    {"lstHWND", "ウィンドウハンドル一覧"},
    {"picButton", "一覧の操作"},
    {"lblWinMaxMin", "最大化・最小化"},
    {"picContainer", "ターゲットウィンドウの設定"},
    {"hscLevel", "透明度"},
    {"imgIcon", "アプリケーションについて"},
};

}  // namespace

// The span points into the file-level table, which has static storage, so it stays valid for the
// life of the program. It keeps the table order, and that order decides which control lies above
// which.
std::span<const LayoutRow> MainWindowControls() { return kControls; }

// fra(10) sits at y = kMainClientHeight (429), just past the bottom edge of the normal client
// area. When shown, the height becomes 482, which leaves 53 pixels of room. The 45-pixel frame
// fits in that room with 8 pixels to spare below it (429 + 45 = 474).
void ShowMoreSwitchesRow(formkit::Form& form, bool shown) {
  // chkNextMonitor and chkClickThrough are rows inside fra(10), so this one frame is the only
  // control whose visibility changes here.
  form.control("fra(10)").SetVisible(shown);
  // Only the height changes; the width stays at 717 in both states.
  form.SetClientSize(kMainClientWidth, shown ? kMainClientHeightWithMore : kMainClientHeight);
}

// The client area and icon are set before Build. Accessible names and pictures come after it,
// because they look up controls by name and those controls exist only once Build has made them.
void BuildMainWindow(formkit::Form& form) {
  form.clientArea = {0, 0, kMainClientWidth, kMainClientHeight};
  form.icon = kIdiProgram;
  form.Build(MainWindowControls());
  form.SetAccessibleNames(kAccessibleNames);
  form.picture("imgIcon").SetPicture(kIdiProgram);
  form.picture("picDrag").SetPicture(kIdbDragBackdrop);
  // The timer starts with an interval of 500 ms, which is half a second.
  form.AddTimer("Timer1").SetInterval(500);
  // The menu has four items. The third one, mLine(0), has empty text and the flag true.
  // BindMainControls later finds mSetForeground and mCloseWindow in this menu by these same names.
  form.AddMenu({"mPopup",
                "おまけ",
                {{"mSetForeground", "このウィンドウをアクティブにする(&S)"},
                 {"mCloseWindow", "このウィンドウを強制的に閉じる(&X)"},
                 {"mLine(0)", "", true},
                 {"mCancel", "ｷｬﾝｾﾙ(&C)"}}});
}

// Each lookup must match a name in kControls or in the menu above. The array members use the
// table's numbering shifted by one, so fraSelType[0] is "fraSelType(1)". The result holds
// references into the form, so the form must outlive it.
MainControls BindMainControls(const formkit::Form& f) {
  // The two Find results below are dereferenced with no check, so both items must exist under
  // these exact names in BuildMainWindow's AddMenu call.
  auto& popup = f.menu("mPopup");
  // The settings part also binds chkNextMonitor and chkClickThrough from the fra(10) row, whether
  // or not that row is shown, along with cmdUndo from the bottom row.
  return {
      .picTab = f.picture("picTab"),
      .fraSelType = {{&f.label("fraSelType(1)"), &f.label("fraSelType(2)")}},
      .picDrag = f.picture("picDrag"),
      .imgTarget = f.picture("imgTarget"),
      .lblKaisetsu = f.label("lblKaisetsu"),
      .chkAutoReloadList = f.check("chkAutoReloadList"),
      .cmdReload = f.button("cmdReload"),
      .picButton = f.picture("picButton"),
      .picContainer = f.picture("picContainer"),
      .lblCaption = {{&f.label("lblCaption(0)"), &f.label("lblCaption(1)")}},
      .imgIcon = f.picture("imgIcon"),
      .cmdOption = f.button("cmdOption"),
      .Timer1 = f.timer("Timer1"),
      .list =
          {
              .lstWindows = f.list("lstWindows"),
              .lstHWND = f.list("lstHWND"),
              .cmdExec = f.button("cmdExec"),
              .mPopup = popup,
              .mSetForeground = *popup.Find("mSetForeground"),
              .mCloseWindow = *popup.Find("mCloseWindow"),
              .panel = {.lblWinTitle = f.label("lblWinTitle"),
                        .lblWinWidth = f.label("lblWinWidth"),
                        .lblWinHeight = f.label("lblWinHeight"),
                        .lblWinMaxMin = f.label("lblWinMaxMin")},
          },
      .settings =
          {
              .optSelect = {{&f.option("optSelect(0)"), &f.option("optSelect(1)"),
                             &f.option("optSelect(2)")}},
              .txtWidth = f.textBox("txtWidth"),
              .txtHeight = f.textBox("txtHeight"),
              .chkVGA = f.check("chkVGA"),
              .lstResolution = f.list("lstResolution"),
              .lstPattern = f.list("lstPattern"),
              .chkMove0 = f.check("chkMove0"),
              .chkCentering = f.check("chkCentering"),
              .chkNextMonitor = f.check("chkNextMonitor"),
              .chkCompulsion = f.check("chkCompulsion"),
              .chkMaxMin = {{&f.check("chkMaxMin(0)"), &f.check("chkMaxMin(1)")}},
              .chkAlwaysTop = f.check("chkAlwaysTop"),
              .chkNoChangeWindowSize = f.check("chkNoChangeWindowSize"),
              .chkTransparent = f.check("chkTransparent"),
              .chkClickThrough = f.check("chkClickThrough"),
              .hscLevel = f.scroll("hscLevel"),
              .txtLevel = f.textBox("txtLevel"),
              .chkNoChangeWindowSize_Dummy = f.check("chkNoChangeWindowSize_Dummy"),
              .cmdUndo = f.button("cmdUndo"),
          },
  };
}

}  // namespace pemka
