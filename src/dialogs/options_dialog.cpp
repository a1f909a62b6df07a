/*
 * Builds the options dialog from kControls and fills it in Load from the option file and
 * ProgramState. On Set it validates the translucency level and the list interval, then writes
 * every setting and updates ProgramState, the main window's topmost state and the list timer.
 * LevelChange and LevelValidate keep the level's scroll bar and text box in step. color_ holds the
 * border colour on show and is set only by ShowColor, from the file or the chooser. After the
 * dialog is destroyed, ShowOptionsDialog sets the main window's opacity from the file.
 */
#include "dialogs/options_dialog.h"

#include "dialogs/owner_window.h"
#include "formhelpers/input_helpers.h"
#include "foundation/option_value.h"
#include "foundation/stored_settings.h"
#include "foundation/win_constants.h"

namespace pemka {

using formkit::Kind;
using formkit::LayoutRow;
using namespace formkit;  // the layout flags

// Messages for SetClick's level check, which runs only while the translucency box is checked.
const char* const kLevelNotNumber = "透明度は数値で指定してください";
const char* const kLevelOutOfRange = "透明度は 10～255 の範囲で指定してください";
const char* const kReloadNotNumber = "定期更新秒数は数値で指定してください";
const char* const kReloadOutOfRange = "定期更新秒数は 1秒～60秒 の範囲で指定してください";

namespace {

const char* const kNoExclamationTip =
    "この機能を有効にさせる時に表示される警告ダイアログを表示させないようにします。";
const char* const kReloadTip =
    "「ウィンドウを一覧から指定」時に表示されるウィンドウ一覧リストを定期的に更新する時のインター"
    "バル(秒)を\u30001秒～60秒 の間で指定します。";

// A row lies above the rows before it in the same container: the check box on the edge of its
// frame comes after the frame. The two boxes whose captions begin with the product's name leave
// a few pixels beyond their caption, so "Pemka" fits in the fonts of every system.
const LayoutRow kControls[] = {
    {"chkAlwaysOnTop", Kind::CheckBox, nullptr, {89, 12, 157, 13}},
    {"fra(0)", Kind::Frame, nullptr, {12, 36, 305, 53}, "", "", kBorder},
    {"hscLevel", Kind::HScrollBar, "fra(0)", {12, 20, 185, 17}},
    {"Label1", Kind::Label, "fra(0)", {210, 24, 42, 12}, "透明度："},
    {"txtLevel",
     Kind::TextBox,
     "fra(0)",
     {254, 20, 37, 18},
     "",
     "透明度を数値で指定します。",
     kAlignRight},
    {"chkTransparent", Kind::CheckBox, "fra(0)", {8, 0, 133, 13}},
    {"fra(1)",
     Kind::Frame,
     nullptr,
     {12, 100, 305, 109},
     "以下の機能を有効にする時に、警告ダイアログを表示しない"},
    {"chkNoExclamation(0)",
     Kind::CheckBox,
     "fra(1)",
     {20, 24, 269, 13},
     "どんなウィンドウ/コントロールでも強制的にサイズ変更",
     kNoExclamationTip},
    {"chkNoExclamation(1)",
     Kind::CheckBox,
     "fra(1)",
     {20, 52, 153, 13},
     "ウィンドウを常に前面に表示",
     kNoExclamationTip},
    {"chkNoExclamation(2)",
     Kind::CheckBox,
     "fra(1)",
     {20, 80, 129, 13},
     "ウィンドウを透明化する",
     kNoExclamationTip},
    {"fra(2)", Kind::Frame, nullptr, {328, 8, 245, 113}, "ウィンドウをドラッグ＆ドロップで指定"},
    {"Label4", Kind::Label, "fra(2)", {12, 24, 169, 12}, "ターゲットウィンドウを表す枠線の・・・"},
    {"Label6", Kind::Label, "fra(2)", {48, 52, 12, 12}, "色"},
    {"lblColor", Kind::Label, "fra(2)", {68, 48, 45, 20}, "", "", kBorder},
    {"cmdPicColor", Kind::Button, "fra(2)", {116, 48, 21, 21}, ".."},
    {"shpBorder", Kind::Shape, "fra(2)", {164, 49, 45, 45}},
    {"Label5", Kind::Label, "fra(2)", {40, 80, 20, 12}, "太さ"},
    {"cmbBorder", Kind::DropDownList, "fra(2)", {68, 76, 69, 20}},
    {"fra(3)", Kind::Frame, nullptr, {328, 132, 245, 77}, "ウィンドウ一覧から指定"},
    {"Label2", Kind::Label, "fra(3)", {12, 35, 134, 12}, "ウィンドウ一覧の定期更新を", kReloadTip},
    {"txtReloadSec", Kind::TextBox, "fra(3)", {148, 32, 25, 18}, "", kReloadTip, kAlignRight},
    {"Label3", Kind::Label, "fra(3)", {175, 35, 57, 12}, "秒ごとに行う", kReloadTip},
    {"cmdSet", Kind::Button, nullptr, {208, 220, 81, 25}, "設定(&S)", "", kDefault},
    {"cmdCancel", Kind::Button, nullptr, {296, 220, 81, 25}, "ｷｬﾝｾﾙ(&C)", "", kCancel},
};

// The names a screen reader gives the controls whose name does not follow from the table.
const formkit::AccessibleNameRow kAccessibleNames[] = {
    {"hscLevel", "透明度"},
    {"shpBorder", "枠線の見本"},
};

// A check box from a stored "0" or "1"; anything else leaves it as it is.
void SetCheckFrom(formkit::CheckBox& box, std::optional<bool> stored) {
  if (stored) box.SetValue(*stored ? 1 : 0);
}

std::string CheckText(const formkit::CheckBox& box) { return box.checked() ? "1" : "0"; }

}  // namespace

std::span<const LayoutRow> OptionsDialogControls() { return kControls; }

// Writes rgb as uppercase hex after "&H" with no leading zeros. The first loop skips zero nibbles
// from the top but stops at shift 0, so 0 still gives "&H0". Example: 0x0000FF stops at shift 4
// and gives "&HFF".
std::string ColorText(std::uint32_t rgb) {
  std::string text = "&H";
  int shift = 28;
  while (shift > 0 && (rgb >> shift) == 0) shift -= 4;
  for (; shift >= 0; shift -= 4) text += "0123456789ABCDEF"[(rgb >> shift) & 0xF];
  return text;
}

// Names must match kControls rows. chkNoExclamation lists its elements in index order, which Load
// and SetClick pair with kWarningSettings.
OptionsDialog::Controls OptionsDialog::Bind(const formkit::Form& f) {
  return {
      .chkAlwaysOnTop = f.check("chkAlwaysOnTop"),
      .chkTransparent = f.check("chkTransparent"),
      .hscLevel = f.scroll("hscLevel"),
      .txtLevel = f.textBox("txtLevel"),
      .chkNoExclamation = {{&f.check("chkNoExclamation(0)"), &f.check("chkNoExclamation(1)"),
                            &f.check("chkNoExclamation(2)")}},
      .lblColor = f.label("lblColor"),
      .cmdPicColor = f.button("cmdPicColor"),
      .shpBorder = f.get<formkit::Shape>("shpBorder"),
      .cmbBorder = f.list("cmbBorder"),
      .txtReloadSec = f.textBox("txtReloadSec"),
      .cmdSet = f.button("cmdSet"),
      .cmdCancel = f.button("cmdCancel"),
  };
}

namespace {

// Sets the caption and client area, builds the layout, then names controls that Build has just
// created. It returns the form so the constructor can pass it to Bind.
formkit::Form& Built(formkit::Form& form) {
  form.caption = "オプション";
  form.clientArea = {0, 0, kOptionsClientWidth, kOptionsClientHeight};
  form.Build(OptionsDialogControls());
  form.SetAccessibleNames(kAccessibleNames);
  return form;
}

}  // namespace

OptionsDialog::OptionsDialog(const OptionsContext& context, formkit::FormBackend& backend)
    : context_(context), form_("frmOption", backend), c_(Bind(Built(form_))) {
  Wire();
}

void OptionsDialog::Wire() {
  WireLevelPair(c_.hscLevel, c_.txtLevel, 5);
  c_.lblColor.SetBackColor(formkit::Color::ButtonFace());
  c_.chkTransparent.onClick = [this] { TransparentClick(); };
  // Row r of the thickness list means r+1 pixels, so row 2 (3ピクセル) draws the preview 3 pixels
  // wide. With no row (-1) the preview is left as it is.
  c_.cmbBorder.onClick = [this] {
    if (c_.cmbBorder.listIndex() >= 0) c_.shpBorder.SetBorderWidth(c_.cmbBorder.listIndex() + 1);
  };
  c_.hscLevel.onChange = [this] { LevelChange(); };
  c_.txtLevel.onLostFocus = [this] { LevelValidate(); };
  c_.txtReloadSec.onKeyPress = [](int& key) {
    key = NumericKeyFilter(static_cast<std::int16_t>(key), false);
  };
  c_.txtReloadSec.onGotFocus = [this] { SelectAllText(c_.txtReloadSec); };
  c_.txtReloadSec.SetMaxLength(2);
  c_.cmdSet.onClick = [this] { SetClick(); };
  c_.cmdCancel.onClick = [this] { CancelClick(); };
  c_.cmdPicColor.onClick = [this] { ColorClick(); };
  // The close box and Alt+F4 close like Cancel.
  form_.onQueryUnload = [this] { RestoreTopMost(); };
}

// Captions and tooltips that depend on the product name are set here, not in the table. The five
// thickness rows are also added here, so Load runs once per dialog object.
void OptionsDialog::Load() {
  OptionFile& o = context_.options;
  const std::string& name = context_.program.productName;
  c_.chkAlwaysOnTop.SetText(name + " を常に前面に表示(&F)");
  c_.chkAlwaysOnTop.set_tooltip(name + "が他のウィンドウで隠れないように、常に前面に表示します。");
  c_.chkTransparent.SetText(name + " を透明化する(&T)");
  c_.chkTransparent.set_tooltip(name + "を透明化して、後ろのウィンドウが見えるようにします。");
  for (int n = 1; n <= 5; ++n) c_.cmbBorder.AddItem(std::to_string(n) + "ピクセル");

  SetCheckFrom(c_.chkAlwaysOnTop, StoredSwitch(o, kAlwaysOnTopSetting));
  // Without flgLayered, the translucency box is unchecked and disabled, and TransparentClick
  // disables the bar and text with it.
  if (context_.program.flgLayered) {
    c_.chkTransparent.SetEnabled(true);
    SetCheckFrom(c_.chkTransparent, StoredSwitch(o, kTranslucentSetting));
    // A level the bar would refuse leaves it at 255.
    c_.hscLevel.SetValue(StoredTranslucencyLevel(o).value_or(255));
    // Runs after the box's stored state is applied, so the bar and text are enabled to match it.
    TransparentClick();
    LimitTextLength(c_.txtLevel, 3);
    AddTextBoxStyle(c_.txtLevel, win::kEsNumber);
    c_.txtLevel.SetText(std::to_string(c_.hscLevel.value()));
  } else {
    c_.chkTransparent.SetValue(0);
    c_.chkTransparent.SetEnabled(false);
    TransparentClick();
  }
  // Index i of kWarningSettings pairs with chkNoExclamation(i); SetClick writes them back with the
  // same pairing.
  for (std::size_t i = 0; i < kWarningSettings.size(); ++i)
    SetCheckFrom(c_.chkNoExclamation[i], StoredSwitch(o, kWarningSettings[i]));
  // Only a readable stored colour sets color_. Otherwise color_ stays empty and the label keeps
  // the button face colour from Wire.
  if (auto color = StoredBorderColor(o)) ShowColor(*color);
  // A thickness outside 1..5 leaves no row selected and the preview at 1.
  if (auto width = StoredBorderWidth(o); width && *width >= 1 && *width <= 5)
    c_.cmbBorder.SetListIndex(*width - 1);
  // The preview takes the selected row plus one, or 1 when listIndex is -1.
  c_.shpBorder.SetBorderWidth(c_.cmbBorder.listIndex() + 1 > 0 ? c_.cmbBorder.listIndex() + 1 : 1);
  c_.txtReloadSec.SetText(ReadSetting(o, kListIntervalSetting));
}

// color_ is what SetClick writes and what the chooser starts from, so the label, the preview and
// the stored value agree.
void OptionsDialog::ShowColor(std::uint32_t rgb) {
  color_ = rgb;
  c_.lblColor.SetBackColor(formkit::Color{formkit::Color::Source::Rgb, rgb});
  c_.shpBorder.SetBorderColor(rgb);
}

// The level bar and its text are enabled only while translucency is checked; SetClick checks the
// level only in that state too.
void OptionsDialog::TransparentClick() {
  bool on = c_.chkTransparent.checked();
  c_.hscLevel.SetEnabled(on);
  SetControlEnabled(c_.txtLevel, on);
}

// The text follows the bar, unless it already says the same number: the user typing "010" keeps
// the text and the caret as they are.
void OptionsDialog::LevelChange() {
  // Example: typed "010" parses to 10, and with the bar at 10 the text is left alone. Text that
  // does not parse is replaced by the bar's value.
  auto shown = ParseNumber(c_.txtLevel.text());
  if (shown && RoundHalfEven(*shown) == c_.hscLevel.value()) return;
  c_.txtLevel.SetText(std::to_string(c_.hscLevel.value()));
}

// Clamps when the focus leaves the box. If the bar's max is 255, typed "300" becomes "255". Text
// that does not parse is left for SetClick to refuse.
void OptionsDialog::LevelValidate() {
  auto value = ParseNumber(c_.txtLevel.text());
  if (!value) return;
  if (*value > c_.hscLevel.max()) c_.txtLevel.SetText(std::to_string(c_.hscLevel.max()));
  if (*value < c_.hscLevel.min()) c_.txtLevel.SetText(std::to_string(c_.hscLevel.min()));
}

void OptionsDialog::RestoreTopMost() {
  RestoreOwnerTopMost(context_.program, context_.windows, context_.mainWindow);
}

void OptionsDialog::CancelClick() {
  RestoreTopMost();
  form_.Close();
}

// The factory may be unset or may return null; either way the click does nothing.
void OptionsDialog::ColorClick() {
  if (!context_.makeColorDialog) return;
  std::unique_ptr<cCommonDlg> chooser = context_.makeColorDialog();
  if (!chooser) return;
  chooser->Form = &form_;
  // The chooser starts on Color: color_, or 0 when no colour has been shown yet.
  chooser->flags = kCcRgbInit;
  chooser->Color = color_.value_or(0);
  chooser->ShowColor();
  if (!chooser->CancelButton()) ShowColor(chooser->Color);
}

// Both inputs are validated before any write. A refusal shows the message, focuses the offending
// box and leaves the dialog open.
void OptionsDialog::SetClick() {
  const std::string& title = context_.program.appTitle;
  auto refuse = [&](const char* message, formkit::TextBox& box) {
    form_.MsgBox(message, win::kMbIconError | win::kMbOk, title);
    box.SetFocus();
  };
  if (c_.chkTransparent.checked()) {
    auto level = ParseNumber(c_.txtLevel.text());
    if (!level) return refuse(kLevelNotNumber, c_.txtLevel);
    if (*level > 255 || *level < 10) return refuse(kLevelOutOfRange, c_.txtLevel);
  }
  auto seconds = ParseNumber(c_.txtReloadSec.text());
  if (!seconds) return refuse(kReloadNotNumber, c_.txtReloadSec);
  if (*seconds > 60 || *seconds < 1) return refuse(kReloadOutOfRange, c_.txtReloadSec);

  OptionFile& o = context_.options;
  ProgramState& program = context_.program;
  WriteSetting(o, kAlwaysOnTopSetting, CheckText(c_.chkAlwaysOnTop));
  program.flgTopMost = c_.chkAlwaysOnTop.checked();
  // The topmost choice takes effect at once: the main window moves into or out of the topmost band
  // without being sized or moved.
  context_.windows.SetWindowPos(context_.mainWindow,
                                program.flgTopMost ? win::kHwndTopmost : win::kHwndNoTopmost, 0, 0,
                                0, 0, win::kSwpNoSize | win::kSwpNoMove | win::kSwpShowWindow);
  WriteSetting(o, kTranslucentSetting, CheckText(c_.chkTransparent));
  // The level written is the bar's value, not the text just checked, and it is written even when
  // translucency is off.
  WriteSetting(o, kTranslucencyLevelSetting, std::to_string(c_.hscLevel.value()));
  for (std::size_t i = 0; i < kWarningSettings.size(); ++i)
    WriteSetting(o, kWarningSettings[i], CheckText(c_.chkNoExclamation[i]));
  // With no thickness row or no colour shown (the file held none that could be read), the stored
  // value stays: writing "0" would make the frame invisible from then on.
  int row = c_.cmbBorder.listIndex();
  if (row >= 0) WriteSetting(o, kBorderWidthSetting, std::to_string(row + 1));
  if (color_) WriteSetting(o, kBorderColorSetting, ColorText(*color_));
  if (row >= 0) program.lngBorderWidth = row + 1;
  if (color_) program.lngBorderColor = static_cast<std::int32_t>(*color_);
  // Written as typed, so "05" stays "05"; it has already been checked to parse to a number from 1
  // to 60.
  WriteSetting(o, kListIntervalSetting, c_.txtReloadSec.text());
  // The interval as the file holds it now, read back as the main window's load reads it.
  if (auto ms = StoredListIntervalMs(o); ms && context_.listTimer)
    context_.listTimer->SetInterval(*ms);
  form_.Close();
}

void ShowOptionsDialog(const OptionsContext& context, formkit::FormBackend& backend,
                       formkit::Form* owner) {
  WindowSystem& windows = context.windows;
  PrepareOwnerForDialog(context.program, windows, context.mainWindow);
  {
    // The inner block destroys the dialog before the opacity is set below.
    OptionsDialog dialog(context, backend);
    dialog.Load();
    dialog.form().ShowModal(owner);
  }
  // Whichever way the dialog closed, the main window's opacity follows the file.
  windows.SetLayeredWindowAttributes(context.mainWindow, 0, StoredMainOpacity(context.options),
                                     win::kLwaAlpha);
}

}  // namespace pemka
