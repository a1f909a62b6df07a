/*
 * Builds the extensions dialog from the kControls table, fills it from the option file in Load
 * and, on Set, checks the undo depth before it writes each choice and copies it into ProgramState.
 * The constructor runs Built, Bind and Wire in that order, and ShowExtensionsDialog calls Load
 * before ShowModal. Every setting passes through WriteUnlessDefault, so a key the file never named
 * stays unnamed while its default is chosen. The owner's topmost state is restored only after the
 * dialog object is destroyed, whichever way it closed.
 */
#include "dialogs/extensions_dialog.h"

#include "dialogs/owner_window.h"
#include "formhelpers/input_helpers.h"
#include "foundation/option_value.h"
#include "foundation/stored_settings.h"
#include "foundation/win_constants.h"

namespace pemka {

using formkit::Kind;
using formkit::LayoutRow;
using namespace formkit;  // the layout flags

// SetClick shows this when txtUndoDepth does not parse as a number, then puts the focus back in
// that box; nothing is written.
const char* const kUndoDepthNotNumber = "元に戻せる回数は数値で指定してください";
// SetClick shows this for a parsed depth below 1 or above kMaxUndoDepth.
const char* const kUndoDepthOutOfRange = "元に戻せる回数は1～100の範囲で指定してください";

namespace {

// The label before the depth box, the box itself and the label after it all share this tooltip, so
// the whole row explains the setting.
const char* const kUndoDepthTip =
    "「元に戻す」で戻せる処理の回数を、1回～100回の間で指定します。1回のときは直前の処理だけを"
    "戻します。2回以上のときは、Ctrl+Yで戻した処理をやり直せます。";

// A row lies above the rows before it in the same container; the Tab order is the table's.
const LayoutRow kControls[] = {
    // What a typed size measures on the target.
    {"fra(0)", Kind::Frame, nullptr, {12, 8, 561, 45}, "サイズの基準"},
    {"optSizeBasis(0)",
     Kind::OptionButton,
     "fra(0)",
     {20, 20, 137, 13},
     "ウィンドウ全体(&W)",
     "入力したサイズを、ウィンドウの外枠(見えない枠を含む)の大きさにします。"},
    {"optSizeBasis(1)",
     Kind::OptionButton,
     "fra(0)",
     {208, 20, 137, 13},
     "見える枠(&V)",
     "入力したサイズを、画面に見えている枠の大きさにします。左上・中央への移動も見える枠で合わせ"
     "ます。"},
    {"optSizeBasis(2)",
     Kind::OptionButton,
     "fra(0)",
     {396, 20, 149, 13},
     "クライアント領域(&L)",
     "入力したサイズを、タイトルバーや枠、メニューを除いた中身の大きさにします。"},
    // Which monitor's work area the moves and the desktop patterns measure, and the ratio the
    // main window's ratio box keeps: side by side.
    {"fra(1)", Kind::Frame, nullptr, {12, 64, 305, 63}, "移動とデスクトップ基準に使う作業領域"},
    {"optWorkArea(0)",
     Kind::OptionButton,
     "fra(1)",
     {20, 20, 269, 13},
     "プライマリモニター(&P)",
     "左上・中央への移動と、デスクトップを基準にしたサイズを、プライマリモニターの作業領域で計算し"
     "ます。"},
    {"optWorkArea(1)",
     Kind::OptionButton,
     "fra(1)",
     {20, 40, 269, 13},
     "ターゲットウィンドウのあるモニター(&G)",
     "左上・中央への移動と、デスクトップを基準にしたサイズを、ターゲットウィンドウがあるモニター"
     "の作業領域で計算します。"},
    {"fra(2)", Kind::Frame, nullptr, {328, 64, 245, 63}, "比率に自動計算で保つ縦横比(&R)"},
    {"cmbRatio",
     Kind::DropDownList,
     "fra(2)",
     {16, 24, 81, 20},
     "",
     "メイン画面の「比率に自動計算」で、幅と高さを保つ比率を選びます。"},
    // The undo's depth.
    {"fra(3)", Kind::Frame, nullptr, {12, 138, 561, 45}, "元に戻す"},
    {"Label1", Kind::Label, "fra(3)", {20, 20, 100, 12}, "元に戻せる回数(&U)", kUndoDepthTip},
    {"txtUndoDepth", Kind::TextBox, "fra(3)", {124, 17, 33, 18}, "", kUndoDepthTip, kAlignRight},
    {"Label2", Kind::Label, "fra(3)", {160, 20, 121, 12}, "回(1～100)", kUndoDepthTip},
    // What the main window shows and how a drop picks.
    {"fra(4)", Kind::Frame, nullptr, {12, 194, 561, 85}, "メイン画面"},
    {"chkStyleMarks",
     Kind::CheckBox,
     "fra(4)",
     {20, 20, 521, 13},
     "一覧とターゲットウィンドウ情報に、常に前面・半透明・クリック透過を表示する(&M)",
     "ウィンドウ一覧の行とターゲットウィンドウ情報に、ウィンドウが常に前面か、半透明か、クリックを"
     "透過するかを表示します。"},
    {"chkMoreSwitches",
     Kind::CheckBox,
     "fra(4)",
     {20, 40, 521, 13},
     "「次のモニターへ移動」と「クリックを透過する」を表示する(&N)",
     "メイン画面の下に、ターゲットウィンドウを次のモニターへ移動する設定と、クリックを透過させる"
     "設定を表示します。"},
    {"chkDropOnContent",
     Kind::CheckBox,
     "fra(4)",
     {20, 60, 521, 13},
     "ウィンドウの中身にドロップした時、それを含むウィンドウを選ぶ(&D)",
     "ボタンなどウィンドウの中身にアイコンをドロップした時、それを含むサイズ変更可能なウィンドウ"
     "をターゲットにします。"},
    {"cmdSet", Kind::Button, nullptr, {208, 290, 81, 25}, "設定(&S)", "", kDefault},
    {"cmdCancel", Kind::Button, nullptr, {296, 290, 81, 25}, "ｷｬﾝｾﾙ(&C)", "", kCancel},
};

// A check box from a stored "0" or "1"; anything else leaves it as it is.
void SetCheckFrom(formkit::CheckBox& box, std::optional<bool> stored) {
  if (stored) box.SetValue(*stored ? 1 : 0);
}

// The settings this dialog adds to the file's: a file that never named one keeps not naming it
// while its default stays chosen.
void WriteUnlessDefault(OptionFile& o, SettingKey setting, const std::string& text,
                        const std::string& defaultText) {
  // Worked cases for the undo depth, whose default is "1". With no key and 1 chosen, nothing is
  // written. With 5 chosen, "5" is written. With a stored "5" and 1 chosen, "1" is written, so the
  // old value does not survive.
  if (text != defaultText || !ReadSetting(o, setting).empty()) WriteSetting(o, setting, text);
}

std::string CheckText(const formkit::CheckBox& box) { return box.checked() ? "1" : "0"; }

// Sets the caption and client area before Build lays out the table. It returns the same form so
// the constructor's initializer can pass it straight to Bind; form_ is declared before c_, so it
// already exists here.
formkit::Form& Built(formkit::Form& form) {
  form.caption = "拡張設定";
  form.clientArea = {0, 0, kExtensionsClientWidth, kExtensionsClientHeight};
  form.Build(ExtensionsDialogControls());
  return form;
}

}  // namespace

std::span<const LayoutRow> ExtensionsDialogControls() { return kControls; }

// Looks each control up by its kControls name. The array elements are listed in index order, so
// optSizeBasis[i] and optWorkArea[i] match the enum values that Load and SetClick cast.
ExtensionsDialog::Controls ExtensionsDialog::Bind(const formkit::Form& f) {
  return {
      .optSizeBasis = {{&f.option("optSizeBasis(0)"), &f.option("optSizeBasis(1)"),
                        &f.option("optSizeBasis(2)")}},
      .optWorkArea = {{&f.option("optWorkArea(0)"), &f.option("optWorkArea(1)")}},
      .cmbRatio = f.list("cmbRatio"),
      .txtUndoDepth = f.textBox("txtUndoDepth"),
      .chkStyleMarks = f.check("chkStyleMarks"),
      .chkMoreSwitches = f.check("chkMoreSwitches"),
      .chkDropOnContent = f.check("chkDropOnContent"),
      .cmdSet = f.button("cmdSet"),
      .cmdCancel = f.button("cmdCancel"),
  };
}

ExtensionsDialog::ExtensionsDialog(const ExtensionsContext& context, formkit::FormBackend& backend)
    : context_(context), form_("frmExtensions", backend), c_(Bind(Built(form_))) {
  Wire();
}

void ExtensionsDialog::Wire() {
  c_.txtUndoDepth.onKeyPress = [](int& key) {
    key = NumericKeyFilter(static_cast<std::int16_t>(key), false);
  };
  c_.txtUndoDepth.onGotFocus = [this] { SelectAllText(c_.txtUndoDepth); };
  c_.txtUndoDepth.SetMaxLength(3);
  c_.cmdSet.onClick = [this] { SetClick(); };
  c_.cmdCancel.onClick = [this] { CancelClick(); };
}

// Fills every control from the file. It appends the ratio rows, so it runs once per dialog object,
// as ShowExtensionsDialog calls it.
void ExtensionsDialog::Load() {
  OptionFile& o = context_.options;
  // The stored enum value is the index of the button to check: a stored basis of value 2 checks
  // optSizeBasis(2).
  c_.optSizeBasis[static_cast<std::size_t>(StoredSizeBasis(o))].SetValue(true);
  c_.optWorkArea[static_cast<std::size_t>(StoredWorkAreaOf(o))].SetValue(true);
  // Rows are added in AspectRatio order from 0, so a row's list index equals its enum value;
  // SetClick converts back on that basis.
  for (int i = 0; i < kAspectRatioCount; ++i)
    c_.cmbRatio.AddItem(RatioName(static_cast<AspectRatio>(i)));
  c_.cmbRatio.SetListIndex(static_cast<int>(StoredAspectRatio(o)));
  c_.txtUndoDepth.SetText(std::to_string(StoredUndoDepth(o)));
  SetCheckFrom(c_.chkStyleMarks, StoredSwitch(o, kStyleMarksSetting));
  SetCheckFrom(c_.chkMoreSwitches, StoredSwitch(o, kMoreSwitchesSetting));
  SetCheckFrom(c_.chkDropOnContent, StoredSwitch(o, kDropOnContentSetting));
}

// Returns the enum for the first checked button. With none checked it falls back to Window, the
// same default that SetClick passes to WriteUnlessDefault.
SizeBasis ExtensionsDialog::ChosenSizeBasis() const {
  for (std::size_t i = 0; i < c_.optSizeBasis.size(); ++i)
    if (c_.optSizeBasis[i].value()) return static_cast<SizeBasis>(i);
  return SizeBasis::Window;
}

// Validation comes before any write. A refused depth leaves the file, ProgramState and the dialog
// as they were, and the dialog stays open.
void ExtensionsDialog::SetClick() {
  const std::string& title = context_.program.appTitle;
  auto refuse = [&](const char* message) {
    form_.MsgBox(message, win::kMbIconError | win::kMbOk, title);
    c_.txtUndoDepth.SetFocus();
  };
  auto depth = ParseNumber(c_.txtUndoDepth.text());
  if (!depth) return refuse(kUndoDepthNotNumber);
  if (*depth < 1 || *depth > kMaxUndoDepth) return refuse(kUndoDepthOutOfRange);

  OptionFile& o = context_.options;
  ProgramState& program = context_.program;
  const SizeBasis basis = ChosenSizeBasis();
  WriteUnlessDefault(o, kSizeBasisSetting, SizeBasisText(basis), SizeBasisText(SizeBasis::Window));
  program.sizeBasis = basis;
  const WorkAreaOf workArea =
      c_.optWorkArea[1].value() ? WorkAreaOf::TargetMonitor : WorkAreaOf::Primary;
  WriteUnlessDefault(o, kWorkAreaSetting, WorkAreaOfText(workArea),
                     WorkAreaOfText(WorkAreaOf::Primary));
  program.workArea = workArea;
  const int ratioRow = c_.cmbRatio.listIndex();
  // listIndex is -1 when no row is selected; that and any row out of range fall back to R4x3.
  const AspectRatio ratio = ratioRow >= 0 && ratioRow < kAspectRatioCount
                                ? static_cast<AspectRatio>(ratioRow)
                                : AspectRatio::R4x3;
  WriteUnlessDefault(o, kAspectRatioSetting, AspectRatioText(ratio),
                     AspectRatioText(AspectRatio::R4x3));
  program.ratio = ratio;

  Extensions& e = program.extensions;
  // The parsed number goes through RoundHalfEven before it becomes the int depth. The text written
  // is that int, compared with the default "1".
  e.undoDepth = static_cast<int>(RoundHalfEven(*depth));
  WriteUnlessDefault(o, kUndoDepthSetting, std::to_string(e.undoDepth), "1");
  e.styleMarks = c_.chkStyleMarks.checked();
  WriteUnlessDefault(o, kStyleMarksSetting, CheckText(c_.chkStyleMarks), "0");
  e.moreSwitches = c_.chkMoreSwitches.checked();
  WriteUnlessDefault(o, kMoreSwitchesSetting, CheckText(c_.chkMoreSwitches), "0");
  e.dropOnContent = c_.chkDropOnContent.checked();
  WriteUnlessDefault(o, kDropOnContentSetting, CheckText(c_.chkDropOnContent), "0");
  // This is read after the size basis write above, so it is true when the file now holds a
  // non-empty size basis value. With no key before and Window chosen, nothing was written, so it
  // is false.
  e.sizeReport = !ReadSetting(o, kSizeBasisSetting).empty();
  form_.Close();
  // applied runs only after a successful Set, and only when it has a target; Cancel never reaches
  // it.
  if (context_.applied) context_.applied();
}

void ExtensionsDialog::CancelClick() { form_.Close(); }

void ShowExtensionsDialog(const ExtensionsContext& context, formkit::FormBackend& backend,
                          formkit::Form* owner) {
  PrepareOwnerForDialog(context.program, context.windows, context.mainWindow);
  {
    // The inner block ends the dialog's life before the line below restores the owner's topmost
    // state. That line runs after Set, Cancel or the close box alike.
    ExtensionsDialog dialog(context, backend);
    dialog.Load();
    dialog.form().ShowModal(owner);
  }
  RestoreOwnerTopMost(context.program, context.windows, context.mainWindow);
}

}  // namespace pemka
