/*
 * Builds frmPresets from the kControls rows, binds the controls by name and wires each one to a
 * handler. Load reads the store into book_, which every button, hotkey box and checkbox edits. It
 * also copies the result into stored_, the file's content as last read or written. LayoutsClick
 * writes stored_ with only the new layouts, while SetClick writes book_ whole and closes. The free
 * helpers trim names, convert between hotkey boxes and Hotkey values, refuse clashing keys and
 * render list rows and summaries. filling_ is raised whenever the dialog sets controls itself, so
 * the change handlers ignore those events.
 */
#include "presets/presets_dialog.h"

#include "adjustment/apply.h"
#include "adjustment/size_settings.h"
#include "dialogs/owner_window.h"
#include "formhelpers/input_helpers.h"
#include "foundation/win_constants.h"
#include "presets/hotkey_actions.h"

namespace pemka {

using formkit::Kind;
using formkit::LayoutRow;
using namespace formkit;  // the layout flags

const char* const kPresetNameEmpty = "プリセットの名前を入力してください。";
const char* const kPresetFileNotWritten =
    "プリセットのファイルに書き込めませんでした。\r\n"
    "ファイルやフォルダーが読み取り専用になっていないか確認してください。";
const char* const kStartWithWindowsNotSet =
    "Windows の起動時に開始する設定を変更できませんでした。";

std::string PresetNameTaken(const std::string& name) {
  return "「" + name + "」という名前のプリセットはすでにあります。\r\n" +
         "別の名前にするか、そのプリセットを選んで上書き保存してください。";
}

std::string HotkeyInUse(Hotkey key, const std::string& user) {
  return HotkeyText(key) + " は" + user + "で使っています。";
}

std::string HotkeyHeldElsewhere(Hotkey key) {
  return HotkeyText(key) +
         " は他のプログラムが使っているため、今は使えません。\r\n"
         "設定は残し、空いたときに使えるようにします。";
}

namespace {

const char* const kAddTip =
    "メインウィンドウの設定パネルの内容を、「名前」に入力した名前で新しいプリセットとして保存し"
    "ます。";
const char* const kOverwriteTip =
    "選んだプリセットを、設定パネルの今の内容に置き換えます。名前とホットキーはそのままです。";
const char* const kKeyTip =
    "ここでキーを押すと、選んだプリセットのホットキーになります。前面のウィンドウにプリセットを"
    "適用します。";
const char* const kTrayTip =
    "ホットキーが 1 つ以上あるとき、メインウィンドウを閉じても通知領域に残り、ホットキーを使える"
    "ようにします。";

// Where the hotkey column starts in the list.
constexpr int kKeyColumn96 = 196;

// Each row gives the name Bind looks the control up by, then its kind, the frame it sits in, its
// rectangle, caption, tooltip and flags; rows under fra(0) use coordinates within that frame.
// Renaming a row needs the same name in Bind.
const LayoutRow kControls[] = {
    {"Label1", Kind::Label, nullptr, {12, 10, 150, 12}, "プリセット(&P)："},
    {"lstPresets", Kind::ColumnList, nullptr, {12, 26, 320, 160}},
    {"Label2", Kind::Label, nullptr, {12, 199, 74, 12}, "名前(&N)："},
    {"txtName", Kind::TextBox, nullptr, {88, 196, 244, 19}},
    {"Label3", Kind::Label, nullptr, {12, 225, 74, 12}, "ホットキー(&K)："},
    {"hkyPreset", Kind::HotkeyBox, nullptr, {88, 222, 168, 19}, "", kKeyTip},
    {"cmdNoKey",
     Kind::Button,
     nullptr,
     {262, 220, 70, 23},
     "なし(&X)",
     "選んだプリセットのホットキーを外します。"},
    {"cmdAdd", Kind::Button, nullptr, {344, 26, 133, 23}, "新規保存(&A)", kAddTip},
    {"cmdOverwrite", Kind::Button, nullptr, {344, 54, 133, 23}, "上書き保存(&O)", kOverwriteTip},
    {"cmdLoad",
     Kind::Button,
     nullptr,
     {344, 82, 133, 23},
     "パネルに読み込む(&L)",
     "選んだプリセットの内容を、メインウィンドウの設定パネルに読み込みます。"},
    {"cmdRename",
     Kind::Button,
     nullptr,
     {344, 110, 133, 23},
     "名前を変更(&R)",
     "選んだプリセットの名前を、「名前」に入力した名前に変えます。"},
    {"cmdDelete", Kind::Button, nullptr, {344, 138, 133, 23}, "削除(&D)"},
    {"cmdUp", Kind::Button, nullptr, {344, 166, 64, 23}, "上へ(&U)"},
    {"cmdDown", Kind::Button, nullptr, {413, 166, 64, 23}, "下へ(&B)"},
    {"lblSummary", Kind::Label, nullptr, {12, 250, 465, 30}, "", "", kBorder},
    {"fra(0)", Kind::Frame, nullptr, {12, 288, 465, 53}, "そのほかの操作のホットキー"},
    {"Label4", Kind::Label, "fra(0)", {12, 25, 52, 12}, "操作(&G)："},
    {"cmbAction", Kind::DropDownList, "fra(0)", {64, 21, 168, 20}},
    {"Label5", Kind::Label, "fra(0)", {244, 25, 42, 12}, "キー(&Y)："},
    {"hkyAction",
     Kind::HotkeyBox,
     "fra(0)",
     {286, 21, 110, 19},
     "",
     "ここでキーを押すと、選んだ操作のホットキーになります。前面のウィンドウに働きます。"},
    {"cmdNoActionKey",
     Kind::Button,
     "fra(0)",
     {400, 19, 53, 23},
     "なし(&Z)",
     "選んだ操作のホットキーを外します。"},
    {"chkCloseToTray",
     Kind::CheckBox,
     nullptr,
     {12, 352, 226, 13},
     "閉じるとき通知領域に残す(&T)",
     kTrayTip},
    {"chkStartup",
     Kind::CheckBox,
     nullptr,
     {250, 352, 227, 13},
     "Windows の起動時に開始する(&I)",
     "Windows にサインインしたとき、自動で起動します。"},
    {"cmdLayouts",
     Kind::Button,
     nullptr,
     {12, 374, 120, 25},
     "レイアウト(&W)...",
     "ウィンドウの配置を名前を付けて保存し、戻します。現れたウィンドウを置く規則もここで決めます"
     "。"},
    {"cmdSet", Kind::Button, nullptr, {156, 374, 81, 25}, "設定(&S)", "", kDefault},
    {"cmdCancel", Kind::Button, nullptr, {252, 374, 81, 25}, "ｷｬﾝｾﾙ(&C)", "", kCancel},
};

}  // namespace

std::string TrimmedName(std::string text) {
  // Space and tab are trimmed at both ends first, then full-width spaces. For example, a name
  // ending in a full-width space followed by a space loses the space first, then the full-width
  // one.
  auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && blank(text[start])) ++start;
  // The full-width space of Japanese input counts as a blank too.
  std::string trimmed = text.substr(start);
  const std::string wide = "\u3000";
  while (trimmed.rfind(wide, 0) == 0) trimmed.erase(0, wide.size());
  while (trimmed.size() >= wide.size() &&
         trimmed.compare(trimmed.size() - wide.size(), wide.size(), wide) == 0)
    trimmed.erase(trimmed.size() - wide.size());
  return trimmed;
}

Hotkey HotkeyFromBox(const formkit::HotkeyBox& box) {
  Hotkey h;
  // The box's key is stored in one byte, and each of the three shift bits maps onto one kMod flag.
  h.key = static_cast<std::uint8_t>(box.key());
  if (box.shift() & formkit::kShiftKey) h.modifiers |= kModShift;
  if (box.shift() & formkit::kCtrlKey) h.modifiers |= kModControl;
  if (box.shift() & formkit::kAltKey) h.modifiers |= kModAlt;
  // Modifiers with no key give the empty Hotkey, so holding Ctrl alone sets nothing.
  return h.key ? h : Hotkey{};
}

void HotkeyToBox(formkit::HotkeyBox& box, Hotkey h) {
  int shift = 0;
  if (h.modifiers & kModShift) shift |= formkit::kShiftKey;
  if (h.modifiers & kModControl) shift |= formkit::kCtrlKey;
  if (h.modifiers & kModAlt) shift |= formkit::kAltKey;
  // Passing {} is how cmdNoKey and cmdNoActionKey clear a box.
  box.SetHotkey(h.key, shift);
}

std::optional<std::string> HotkeyRefusal(const PresetBook& book,
                                         const std::vector<WindowLayout>& layouts, Hotkey key,
                                         HotkeySlot own) {
  // The modifier rule is tested first, then presets, actions and layouts in that order, and the
  // first clash found becomes the message. The `own` slot is skipped so a slot may keep its own
  // key. Checked returns on an empty key before calling this.
  if (HotkeyLacksModifier(key)) return kHotkeyNeedsModifier;
  for (std::size_t i = 0; i < book.presets.size(); ++i)
    if (!(own.of == HotkeySlot::Preset && own.index == i) && book.presets[i].hotkey == key)
      return HotkeyInUse(key, "プリセット「" + book.presets[i].name + "」");
  for (std::size_t i = 0; i < kHotkeyActionCount; ++i)
    if (!(own.of == HotkeySlot::Action && own.index == i) && book.actionKeys[i] == key)
      return HotkeyInUse(key,
                         "「" + std::string(HotkeyActionName(static_cast<HotkeyAction>(i))) + "」");
  for (std::size_t i = 0; i < layouts.size(); ++i)
    if (!(own.of == HotkeySlot::Layout && own.index == i) && layouts[i].hotkey == key)
      return HotkeyInUse(key, "レイアウト「" + layouts[i].name + "」");
  return std::nullopt;
}

namespace {

std::string Times(std::int32_t w, std::int32_t h) {
  return std::to_string(w) + "*" + std::to_string(h);
}

}  // namespace

std::span<const LayoutRow> PresetsDialogControls() { return kControls; }

std::string PresetRow(const Preset& p) {
  return p.hotkey.empty() ? p.name : p.name + "\t" + HotkeyText(p.hotkey);
}

std::string PresetSummary(const Preset& p) {
  std::vector<std::string> parts;
  // A forced show state counts only when sizeMode is not 2. Example: forced, Maximize and always
  // on top give the parts 最大化, 強制 and 常に前面, joined with 、. When not forced, the parts start with
  // the size text and may add a move.
  const bool forced = p.forced && p.sizeMode != 2;
  if (forced && p.show == PresetShow::Maximize) {
    parts.push_back("最大化");
  } else if (forced && p.show == PresetShow::Minimize) {
    parts.push_back("最小化");
  } else if (p.keepSize) {
    parts.push_back("サイズはそのまま");
  } else {
    std::string size;
    if (p.sizeMode == 1) {
      // The row text up to its first space names the resolution (the whole row when it has no
      // space); the pixel size is added only when ResolutionSize gives one.
      std::string_view row = kResolutionRows[p.resolutionRow];
      size = std::string(row.substr(0, row.find(' ')));
      if (auto s = ResolutionSize(p.resolutionRow)) size += " " + Times(s->x, s->y);
    } else if (p.sizeMode == 2) {
      size = std::string("作業領域の") + kPatternRows[p.patternRow];
    } else {
      size = p.width + "*" + p.height;
    }
    if (p.basis == SizeBasis::VisibleFrame) size += "(見える枠)";
    if (p.basis == SizeBasis::ClientArea) size += "(クライアント領域)";
    parts.push_back(size);
  }
  if (forced) parts.push_back("強制");
  if (!forced && p.move == PresetMove::Corner) parts.push_back("左上へ移動");
  if (!forced && p.move == PresetMove::Centre) parts.push_back("中央へ移動");
  if (p.alwaysOnTop) parts.push_back("常に前面");
  if (p.translucent) parts.push_back("透明度" + std::to_string(p.level));
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : "、") + part;
  return text;
}

// Each name must match a kControls row. Built has already filled form_ by now, because form_ is
// declared, and so initialized, before c_.
PresetsDialog::Controls PresetsDialog::Bind(const formkit::Form& f) {
  return {
      .lstPresets = f.list("lstPresets"),
      .txtName = f.textBox("txtName"),
      .hkyPreset = f.get<formkit::HotkeyBox>("hkyPreset"),
      .cmdNoKey = f.button("cmdNoKey"),
      .lblSummary = f.label("lblSummary"),
      .cmdAdd = f.button("cmdAdd"),
      .cmdOverwrite = f.button("cmdOverwrite"),
      .cmdLoad = f.button("cmdLoad"),
      .cmdRename = f.button("cmdRename"),
      .cmdDelete = f.button("cmdDelete"),
      .cmdUp = f.button("cmdUp"),
      .cmdDown = f.button("cmdDown"),
      .cmbAction = f.list("cmbAction"),
      .hkyAction = f.get<formkit::HotkeyBox>("hkyAction"),
      .cmdNoActionKey = f.button("cmdNoActionKey"),
      .chkCloseToTray = f.check("chkCloseToTray"),
      .chkStartup = f.check("chkStartup"),
      .cmdLayouts = f.button("cmdLayouts"),
      .cmdSet = f.button("cmdSet"),
      .cmdCancel = f.button("cmdCancel"),
  };
}

namespace {

formkit::Form& Built(formkit::Form& form) {
  form.caption = "プリセットとホットキー";
  form.clientArea = {0, 0, kPresetsClientWidth, kPresetsClientHeight};
  form.Build(PresetsDialogControls());
  // One tab stop at kKeyColumn96 lines up the hotkey that PresetRow puts after a tab.
  form.list("lstPresets").set_columns({kKeyColumn96});
  return form;
}

}  // namespace

PresetsDialog::PresetsDialog(const PresetsContext& context, formkit::FormBackend& backend)
    : context_(context), form_("frmPresets", backend), c_(Bind(Built(form_))) {
  Wire();
}

void PresetsDialog::Wire() {
  c_.txtName.SetMaxLength(kPresetNameMaxLength);
  c_.txtName.onGotFocus = [this] { SelectAllText(c_.txtName); };
  // A click raised while ShowRows sets the index arrives with filling_ up and is ignored; FillList
  // calls ShowSelected itself.
  c_.lstPresets.onClick = [this] {
    if (!filling_) ShowSelected();
  };
  c_.hkyPreset.onChange = [this] { PresetKeyChange(); };
  c_.cmdNoKey.onClick = [this] { HotkeyToBox(c_.hkyPreset, {}); };
  c_.cmdAdd.onClick = [this] { AddClick(); };
  c_.cmdOverwrite.onClick = [this] { OverwriteClick(); };
  c_.cmdLoad.onClick = [this] { LoadClick(); };
  c_.cmdRename.onClick = [this] { RenameClick(); };
  c_.cmdDelete.onClick = [this] { DeleteClick(); };
  c_.cmdUp.onClick = [this] { MoveClick(-1); };
  c_.cmdDown.onClick = [this] { MoveClick(1); };
  c_.cmbAction.onClick = [this] { ShowActionKey(); };
  c_.hkyAction.onChange = [this] { ActionKeyChange(); };
  c_.cmdNoActionKey.onClick = [this] { HotkeyToBox(c_.hkyAction, {}); };
  // The tray choice goes straight into book_ and reaches the file only with Set.
  c_.chkCloseToTray.onClick = [this] { book_.closeToTray = c_.chkCloseToTray.checked(); };
  c_.cmdLayouts.onClick = [this] { LayoutsClick(); };
  c_.cmdSet.onClick = [this] { SetClick(); };
  c_.cmdCancel.onClick = [this] { CancelClick(); };
  // The close box and Alt+F4 close like Cancel.
  form_.onQueryUnload = [this] {
    RestoreOwnerTopMost(context_.program, context_.windows, context_.mainWindow);
  };
}

void PresetsDialog::Load() {
  if (context_.store) {
    // Load() moves a damaged file aside. stored_ starts equal to book_ and is the baseline that
    // LayoutsClick writes over.
    PresetLoad load = context_.store->Load();
    book_ = std::move(load.book);
    stored_ = book_;
    if (!load.notice.empty())
      form_.MsgBox(load.notice, win::kMbOk | win::kMbIconWarning, context_.program.appTitle);
  }
  for (std::size_t i = 0; i < kHotkeyActionCount; ++i)
    c_.cmbAction.AddItem(HotkeyActionName(static_cast<HotkeyAction>(i)));
  // A click raised by SetListIndex finds filling_ set and returns early; the call below then shows
  // action 0's key once.
  filling_ = true;
  c_.cmbAction.SetListIndex(0);
  filling_ = false;
  ShowActionKey();
  c_.chkCloseToTray.SetValue(book_.closeToTray ? 1 : 0);
  // The startup box is usable only when both callbacks exist; when disabled it stays unchecked and
  // SetClick leaves the setting alone.
  const bool canStart = context_.startsWithWindows && context_.setStartWithWindows;
  startsWithWindows_ = canStart && context_.startsWithWindows();
  c_.chkStartup.SetValue(startsWithWindows_ ? 1 : 0);
  c_.chkStartup.SetEnabled(canStart);
  c_.cmdLayouts.SetEnabled(static_cast<bool>(context_.showLayouts));
  // For an empty book, -1 selects nothing, which disables every per-preset control.
  FillList(book_.presets.empty() ? -1 : 0);
}

void PresetsDialog::FillList(int select) {
  ShowRows(select);
  ShowSelected();
}

void PresetsDialog::ShowRows(int select) {
  filling_ = true;
  c_.lstPresets.BeginUpdate();
  c_.lstPresets.Clear();
  for (const Preset& p : book_.presets) c_.lstPresets.AddItem(PresetRow(p));
  c_.lstPresets.EndUpdate();
  c_.lstPresets.SetListIndex(select);
  filling_ = false;
}

void PresetsDialog::ShowSelected() {
  const int row = Selected();
  const bool chosen = row >= 0 && row < static_cast<int>(book_.presets.size());
  // filling_ keeps the hotkey box's change from being taken as the user choosing a key. With no
  // row chosen the name box keeps its text, so a name can still be typed for Add.
  filling_ = true;
  if (chosen) {
    const Preset& p = book_.presets[static_cast<std::size_t>(row)];
    c_.txtName.SetText(p.name);
    HotkeyToBox(c_.hkyPreset, p.hotkey);
    c_.lblSummary.SetText(PresetSummary(p));
  } else {
    HotkeyToBox(c_.hkyPreset, {});
    c_.lblSummary.SetText("");
  }
  filling_ = false;
  c_.hkyPreset.SetEnabled(chosen);
  c_.cmdNoKey.SetEnabled(chosen);
  for (formkit::Button* b : {&c_.cmdOverwrite, &c_.cmdLoad, &c_.cmdRename, &c_.cmdDelete})
    b->SetEnabled(chosen);
  c_.cmdUp.SetEnabled(chosen && row > 0);
  c_.cmdDown.SetEnabled(chosen && row + 1 < static_cast<int>(book_.presets.size()));
}

void PresetsDialog::ShowActionKey() {
  if (filling_) return;
  const int row = c_.cmbAction.listIndex();
  filling_ = true;
  // The row indexes actionKeys directly; -1 (nothing chosen) shows an empty box.
  HotkeyToBox(c_.hkyAction, row >= 0 ? book_.actionKeys[static_cast<std::size_t>(row)] : Hotkey{});
  filling_ = false;
}

std::optional<std::string> PresetsDialog::TypedName(int except) {
  const std::string name = TrimmedName(c_.txtName.text());
  auto refuse = [this](const std::string& message) -> std::optional<std::string> {
    form_.MsgBox(message, win::kMbOk | win::kMbIconWarning, context_.program.appTitle);
    c_.txtName.SetFocus();
    return std::nullopt;
  };
  // except is -1 for Add, so every preset's name counts. Rename passes its own row, so keeping the
  // same name, or changing only the blanks around it, is accepted.
  if (name.empty()) return refuse(kPresetNameEmpty);
  for (std::size_t i = 0; i < book_.presets.size(); ++i)
    if (static_cast<int>(i) != except && book_.presets[i].name == name)
      return refuse(PresetNameTaken(name));
  return name;
}

bool PresetsDialog::PanelSizesValid() {
  const SettingsControls& panel = *context_.panel;
  // Sizes are checked only when the panel would apply a size at all, and the first faulty field's
  // message is shown as an error. Callers must have checked context_.panel already.
  if (!PanelAppliesSize(panel)) return true;
  auto fault = FirstSizeFieldFault(panel);
  if (!fault) return true;
  form_.MsgBox(fault->message, win::kMbOk | win::kMbIconError, context_.program.appTitle);
  return false;
}

void PresetsDialog::AddClick() {
  if (!context_.panel) return;
  // The name is checked before the sizes, so at most one message appears; the new preset goes last
  // and becomes the selection.
  auto name = TypedName(-1);
  if (!name || !PanelSizesValid()) return;
  Preset p = CapturePreset(*context_.panel, context_.program.sizeBasis);
  p.name = *name;
  book_.presets.push_back(std::move(p));
  FillList(static_cast<int>(book_.presets.size()) - 1);
}

void PresetsDialog::OverwriteClick() {
  const int row = Selected();
  if (!context_.panel || row < 0 || !PanelSizesValid()) return;
  // Name, hotkey and kept carry over from the old preset, and everything else comes from the
  // panel.
  Preset& old = book_.presets[static_cast<std::size_t>(row)];
  Preset p = CapturePreset(*context_.panel, context_.program.sizeBasis);
  p.name = old.name;
  p.hotkey = old.hotkey;
  p.kept = old.kept;
  old = std::move(p);
  FillList(row);
}

void PresetsDialog::LoadClick() {
  const int row = Selected();
  if (!context_.panel || row < 0) return;
  LoadPreset(book_.presets[static_cast<std::size_t>(row)], *context_.panel);
}

void PresetsDialog::RenameClick() {
  const int row = Selected();
  if (row < 0) return;
  auto name = TypedName(row);
  if (!name) return;
  book_.presets[static_cast<std::size_t>(row)].name = *name;
  FillList(row);
}

void PresetsDialog::DeleteClick() {
  const int row = Selected();
  if (row < 0) return;
  book_.presets.erase(book_.presets.begin() + row);
  const int count = static_cast<int>(book_.presets.size());
  // The selection stays at the same index or moves to the new last row. Example: deleting row 2 of
  // 3 selects row 1, and deleting the only preset selects -1.
  FillList(row < count ? row : count - 1);
}

void PresetsDialog::MoveClick(int by) {
  const int row = Selected(), to = row + by;
  if (row < 0 || to < 0 || to >= static_cast<int>(book_.presets.size())) return;
  std::swap(book_.presets[static_cast<std::size_t>(row)],
            book_.presets[static_cast<std::size_t>(to)]);
  FillList(to);
}

Hotkey& PresetsDialog::SlotKey(int slot) {
  // Slots of 0 or more are preset indexes. Negative slots encode actions as -1 - index, so -1 is
  // action 0 and -3 is action 2.
  return slot >= 0 ? book_.presets[static_cast<std::size_t>(slot)].hotkey
                   : book_.actionKeys[static_cast<std::size_t>(-1 - slot)];
}

Hotkey PresetsDialog::Checked(formkit::HotkeyBox& box, Hotkey before, int slot) {
  const Hotkey key = HotkeyFromBox(box);
  // An empty key (a cleared box) is always accepted and clashes with nothing.
  if (key.empty()) return key;
  auto refuse = [&](const std::string& text) {
    form_.ShowNotice(box, "ホットキー", text);
    // The refused key is replaced by `before` while filling_ is up, so the box's change event does
    // not check it again.
    filling_ = true;
    HotkeyToBox(box, before);
    filling_ = false;
    return before;
  };
  const HotkeySlot own = slot >= 0
                             ? HotkeySlot{HotkeySlot::Preset, static_cast<std::size_t>(slot)}
                             : HotkeySlot{HotkeySlot::Action, static_cast<std::size_t>(-1 - slot)};
  if (auto refusal = HotkeyRefusal(book_, book_.layouts, key, own)) return refuse(*refusal);
  // A key another program holds is kept with a notice so it can be used once free; otherwise any
  // earlier notice on the box is cleared.
  if (context_.heldElsewhere && context_.heldElsewhere(key))
    form_.ShowNotice(box, "ホットキー", HotkeyHeldElsewhere(key));
  else
    form_.ShowNotice(box, "", "");
  return key;
}

void PresetsDialog::PresetKeyChange() {
  const int row = Selected();
  if (filling_ || row < 0) return;
  Hotkey& key = SlotKey(row);
  // Checked returns either the new key or the one before, so a refused key never reaches the
  // preset.
  key = Checked(c_.hkyPreset, key, row);
  // The row shows the key; the name typed and not yet applied stays in its box.
  ShowRows(row);
}

void PresetsDialog::ActionKeyChange() {
  const int row = c_.cmbAction.listIndex();
  if (filling_ || row < 0) return;
  Hotkey& key = SlotKey(-1 - row);
  // Works like the preset case, through the action's negative slot; the preset list shows no
  // action keys, so no rows are redrawn.
  key = Checked(c_.hkyAction, key, -1 - row);
}

void PresetsDialog::LayoutsClick() {
  if (!context_.showLayouts) return;
  const std::vector<WindowLayout> before = book_.layouts;
  context_.showLayouts(book_, form_);
  // Nothing is written when the layouts dialog changed nothing or there is no store. If the write
  // fails, stored_ is unchanged, while book_ keeps the new layouts for Set.
  if (book_.layouts == before || !context_.store) return;
  // The layouts dialog's OK saves its layouts at once, with the rest of the file as it stands:
  // the presets dialog's own changes still wait for Set.
  PresetBook written = stored_;
  written.layouts = book_.layouts;
  if (!context_.store->Save(written)) {
    form_.MsgBox(kPresetFileNotWritten, win::kMbOk | win::kMbIconError, context_.program.appTitle);
    return;
  }
  stored_ = std::move(written);
  // saved receives stored_, so listeners see the file's presets, not the unsaved edits.
  if (context_.saved) context_.saved(stored_);
}

void PresetsDialog::SetClick() {
  const std::string& title = context_.program.appTitle;
  // A failed write keeps the dialog open with book_ intact. Without a store nothing is written,
  // yet saved still runs.
  if (context_.store && !context_.store->Save(book_)) {
    form_.MsgBox(kPresetFileNotWritten, win::kMbOk | win::kMbIconError, title);
    return;
  }
  const bool start = c_.chkStartup.checked();
  // The system setting is touched only when the box is enabled and its state changed. A failure
  // only warns, and the dialog still closes.
  if (c_.chkStartup.enabled() && start != startsWithWindows_ &&
      !context_.setStartWithWindows(start))
    form_.MsgBox(kStartWithWindowsNotSet, win::kMbOk | win::kMbIconWarning, title);
  if (context_.saved) context_.saved(book_);
  RestoreOwnerTopMost(context_.program, context_.windows, context_.mainWindow);
  form_.Close();
}

void PresetsDialog::CancelClick() {
  RestoreOwnerTopMost(context_.program, context_.windows, context_.mainWindow);
  form_.Close();
}

void ShowPresetsDialog(const PresetsContext& context, formkit::FormBackend& backend,
                       formkit::Form* owner) {
  // The owner's always-on-top state is dropped before the dialog exists and is restored by Cancel,
  // Set or the close box. The dialog lives on this stack frame for the whole modal loop.
  PrepareOwnerForDialog(context.program, context.windows, context.mainWindow);
  PresetsDialog dialog(context, backend);
  dialog.Load();
  dialog.form().ShowModal(owner);
}

}  // namespace pemka
