/*
 * Runs the layouts dialog. The control table builds the form, Bind takes a reference to each
 * control, and Wire connects the handlers, which edit layouts_, a working copy of the book's
 * layouts that Load takes. A change of selection passes down a chain: FillLayouts refills the
 * layout list and calls ShowLayout, which shows that layout and calls FillEntries, which refills
 * the window list and calls ShowEntry. filling_ is set while controls are filled from the data, so
 * that handlers fired by those changes do not write back. Only OkClick copies layouts_ back into
 * the book; Cancel closes without touching it.
 */
#include "presets/layouts_dialog.h"

#include <charconv>

#include "dialogs/owner_window.h"
#include "formhelpers/input_helpers.h"
#include "foundation/win_constants.h"
#include "presets/presets_dialog.h"
#include "presets/window_layout.h"

namespace pemka {

using formkit::Kind;
using formkit::LayoutRow;
using namespace formkit;  // the layout flags

// The warnings CaptureClick shows when the trimmed name is empty or when the capture finds no
// window.
const char* const kLayoutNameEmpty = "レイアウトの名前を入力してください。";
const char* const kLayoutNoWindows =
    "保存できるウィンドウがありません。\r\n"
    "ウィンドウ一覧に出るウィンドウを開いてから、もう一度保存してください。";

namespace {

const char* const kCaptureTip =
    "ウィンドウ一覧に出るウィンドウの位置と大きさ、表示状態、常に前面、透明度を、「名前」のレイア"
    "ウトとして保存します。同じ名前があれば置き換えます。［OK］でファイルに書き込みます。";
const char* const kTitleTip =
    "ウィンドウを見分けるタイトルです。* は任意の文字列、? は任意の1文字に合います。";
const char* const kRuleTip =
    "このプログラムのウィンドウが現れたら、動きが落ち着くのを待ってこの位置に置きます。";
const char* const kKeepTip =
    "プログラムが自分でウィンドウを動かしたら、3回まで元に戻します。ユーザーが動かしたら、その"
    "ウィンドウでは終わります。";

// Tab stops of the two column lists: one for the layout list (name, then hotkey) and two for the
// window list (program, title, then rule), matching the tab-separated rows that LayoutRow_ and
// LayoutEntryRow build.
constexpr int kKeyColumn96 = 196;
constexpr int kTitleColumn96 = 90;
constexpr int kRuleColumn96 = 250;

// Bind looks each control up by the name given here, so renaming a row means renaming it in Bind
// as well.
const LayoutRow kControls[] = {
    {"Label1", Kind::Label, nullptr, {12, 10, 150, 12}, "レイアウト(&L)："},
    {"lstLayouts", Kind::ColumnList, nullptr, {12, 26, 320, 88}},
    {"Label2", Kind::Label, nullptr, {12, 125, 74, 12}, "名前(&N)："},
    {"txtLayoutName", Kind::TextBox, nullptr, {88, 122, 244, 19}},
    {"Label3", Kind::Label, nullptr, {12, 151, 74, 12}, "ホットキー(&K)："},
    {"hkyLayout",
     Kind::HotkeyBox,
     nullptr,
     {88, 148, 168, 19},
     "",
     "ここでキーを押すと、選んだレイアウトを戻すホットキーになります。"},
    {"cmdNoLayoutKey", Kind::Button, nullptr, {262, 146, 70, 23}, "なし(&X)"},
    {"chkDisplays",
     Kind::CheckBox,
     nullptr,
     {12, 176, 320, 13},
     "画面の構成が変わったら戻す(&M)",
     "モニターの接続や解像度が変わって落ち着いたとき、このレイアウトを戻します。"},
    {"cmdCapture", Kind::Button, nullptr, {344, 26, 133, 23}, "今の配置を保存(&A)", kCaptureTip},
    {"cmdRestore",
     Kind::Button,
     nullptr,
     {344, 54, 133, 23},
     "今すぐ戻す(&R)",
     "選んだレイアウトを、今開いているウィンドウに戻します。プログラムは起動しません。"},
    {"cmdDeleteLayout", Kind::Button, nullptr, {344, 82, 133, 23}, "削除(&D)"},
    {"Label4", Kind::Label, nullptr, {12, 200, 200, 12}, "ウィンドウ(&W)："},
    {"lstEntries", Kind::ColumnList, nullptr, {12, 216, 465, 72}},
    {"Label5", Kind::Label, nullptr, {12, 299, 74, 12}, "タイトル(&T)："},
    {"txtTitle", Kind::TextBox, nullptr, {88, 296, 250, 19}, "", kTitleTip},
    {"cmdDeleteEntry", Kind::Button, nullptr, {344, 294, 133, 23}, "一覧から外す(&V)"},
    {"chkRule", Kind::CheckBox, nullptr, {12, 324, 170, 13}, "現れたら配置する(&E)", kRuleTip},
    {"chkKeep", Kind::CheckBox, nullptr, {186, 324, 110, 13}, "位置を保つ(&P)", kKeepTip},
    {"Label6", Kind::Label, nullptr, {300, 324, 110, 12}, "待つ上限 ms(&O)："},
    {"txtTimeout", Kind::TextBox, nullptr, {412, 321, 65, 19}},
    {"Label7", Kind::Label, nullptr, {12, 346, 200, 12}, "ログ(&G)："},
    {"lstLog", Kind::ListBox, nullptr, {12, 362, 465, 44}},
    {"cmdOk",
     Kind::Button,
     nullptr,
     {156, 414, 81, 25},
     "設定(&S)",
     "レイアウトをプリセットのファイルに保存して閉じます。",
     kDefault},
    {"cmdCancel", Kind::Button, nullptr, {252, 414, 81, 25}, "ｷｬﾝｾﾙ(&C)", "", kCancel},
};

// A layout without a hotkey shows only its name; otherwise the hotkey's text follows a tab, in the
// key column.
std::string LayoutRow_(const WindowLayout& l) {
  return l.hotkey.empty() ? l.name : l.name + "\t" + HotkeyText(l.hotkey);
}

// Returns the form it was given, so the constructor can write Bind(Built(form_)) in its
// initializer list.
formkit::Form& Built(formkit::Form& form) {
  form.caption = "レイアウト";
  form.clientArea = {0, 0, kLayoutsClientWidth, kLayoutsClientHeight};
  form.Build(LayoutsDialogControls());
  form.list("lstLayouts").set_columns({kKeyColumn96});
  form.list("lstEntries").set_columns({kTitleColumn96, kRuleColumn96});
  return form;
}

}  // namespace

std::span<const LayoutRow> LayoutsDialogControls() { return kControls; }

std::string LayoutEntryRow(const LayoutWindow& w) {
  std::string rule = !w.rule ? "" : w.keep ? "現れたら配置・保つ" : "現れたら配置";
  return w.program + "\t" + w.title + "\t" + rule;
}

LayoutsDialog::Controls LayoutsDialog::Bind(const formkit::Form& f) {
  return {
      .lstLayouts = f.list("lstLayouts"),
      .txtLayoutName = f.textBox("txtLayoutName"),
      .hkyLayout = f.get<formkit::HotkeyBox>("hkyLayout"),
      .cmdNoLayoutKey = f.button("cmdNoLayoutKey"),
      .chkDisplays = f.check("chkDisplays"),
      .cmdCapture = f.button("cmdCapture"),
      .cmdRestore = f.button("cmdRestore"),
      .cmdDeleteLayout = f.button("cmdDeleteLayout"),
      .lstEntries = f.list("lstEntries"),
      .txtTitle = f.textBox("txtTitle"),
      .chkRule = f.check("chkRule"),
      .chkKeep = f.check("chkKeep"),
      .txtTimeout = f.textBox("txtTimeout"),
      .cmdDeleteEntry = f.button("cmdDeleteEntry"),
      .lstLog = f.list("lstLog"),
      .cmdOk = f.button("cmdOk"),
      .cmdCancel = f.button("cmdCancel"),
  };
}

// form_ is declared before c_, so it is built before Built(form_) runs; c_ holds references into
// it and would dangle with the opposite order.
LayoutsDialog::LayoutsDialog(const LayoutsContext& context, formkit::FormBackend& backend)
    : context_(context), form_("frmLayouts", backend), c_(Bind(Built(form_))) {
  Wire();
}

void LayoutsDialog::Wire() {
  c_.txtLayoutName.SetMaxLength(kPresetNameMaxLength);
  c_.txtLayoutName.onGotFocus = [this] { SelectAllText(c_.txtLayoutName); };
  // The guard stops a selection set while the list is being refilled from showing the layout again
  // in the middle of that fill.
  c_.lstLayouts.onClick = [this] {
    if (!filling_) ShowLayout();
  };
  c_.hkyLayout.onChange = [this] { LayoutKeyChange(); };
  c_.cmdNoLayoutKey.onClick = [this] { HotkeyToBox(c_.hkyLayout, {}); };
  c_.chkDisplays.onClick = [this] {
    if (WindowLayout* l = Layout(); l && !filling_) l->onDisplayChange = c_.chkDisplays.checked();
  };
  c_.cmdCapture.onClick = [this] { CaptureClick(); };
  c_.cmdRestore.onClick = [this] { RestoreClick(); };
  c_.cmdDeleteLayout.onClick = [this] { DeleteClick(); };
  c_.lstEntries.onClick = [this] {
    if (!filling_) ShowEntry();
  };
  // Refilling keeps the same row selected so that the row shows the new title; ShowEntry then
  // leaves the box alone, because its text now equals the title.
  c_.txtTitle.onChange = [this] {
    LayoutWindow* e = Entry();
    if (!e || filling_) return;
    e->title = c_.txtTitle.text();
    FillEntries(c_.lstEntries.listIndex());
  };
  // Refilling also reaches ShowEntry, which enables chkKeep only while the rule is on.
  c_.chkRule.onClick = [this] {
    LayoutWindow* e = Entry();
    if (!e || filling_) return;
    e->rule = c_.chkRule.checked();
    FillEntries(c_.lstEntries.listIndex());
  };
  c_.chkKeep.onClick = [this] {
    LayoutWindow* e = Entry();
    if (!e || filling_) return;
    e->keep = c_.chkKeep.checked();
    FillEntries(c_.lstEntries.listIndex());
  };
  c_.txtTimeout.onKeyPress = [](int& key) {
    key = NumericKeyFilter(static_cast<std::int16_t>(key), false);
  };
  // Only a text that is entirely a number within the bounds is taken. While a value is typed digit
  // by digit, the shorter numbers below the least bound are ignored, and the last value taken
  // stays in the entry.
  c_.txtTimeout.onChange = [this] {
    LayoutWindow* e = Entry();
    if (!e || filling_) return;
    const std::string text = c_.txtTimeout.text();
    int ms = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
    if (ec == std::errc() && end == text.data() + text.size() && ms >= kLeastSettleTimeoutMs &&
        ms <= kLongestSettleTimeoutMs)
      e->settleTimeoutMs = ms;
  };
  // A value out of bounds is not taken: leaving the box shows the one in force again.
  c_.txtTimeout.onLostFocus = [this] {
    if (LayoutWindow* e = Entry()) c_.txtTimeout.SetText(std::to_string(e->settleTimeoutMs));
  };
  c_.cmdDeleteEntry.onClick = [this] { DeleteEntryClick(); };
  c_.cmdOk.onClick = [this] { OkClick(); };
  c_.cmdCancel.onClick = [this] { form_.Close(); };
}

// Selects the first layout, or none (-1) when the book has none.
void LayoutsDialog::Load() {
  layouts_ = context_.book.layouts;
  c_.txtTitle.SetMaxLength(260);
  c_.txtTimeout.SetMaxLength(5);
  FillLayouts(layouts_.empty() ? -1 : 0);
  FillLog();
}

// Null when no row is selected (-1) or the row lies past the end of layouts_.
WindowLayout* LayoutsDialog::Layout() {
  const int row = c_.lstLayouts.listIndex();
  return row >= 0 && row < static_cast<int>(layouts_.size())
             ? &layouts_[static_cast<std::size_t>(row)]
             : nullptr;
}

// Null as well when no layout is selected, whatever row the window list reports.
LayoutWindow* LayoutsDialog::Entry() {
  WindowLayout* l = Layout();
  const int row = c_.lstEntries.listIndex();
  return l && row >= 0 && row < static_cast<int>(l->windows.size())
             ? &l->windows[static_cast<std::size_t>(row)]
             : nullptr;
}

void LayoutsDialog::FillLayouts(int select) {
  ShowLayoutRows(select);
  ShowLayout();
}

// Refills only the rows, with no ShowLayout, so LayoutKeyChange can update the key column without
// resetting the window list and the fields.
void LayoutsDialog::ShowLayoutRows(int select) {
  filling_ = true;
  c_.lstLayouts.BeginUpdate();
  c_.lstLayouts.Clear();
  for (const WindowLayout& l : layouts_) c_.lstLayouts.AddItem(LayoutRow_(l));
  c_.lstLayouts.EndUpdate();
  c_.lstLayouts.SetListIndex(select);
  filling_ = false;
}

// With no layout selected, the name box keeps its text, so a name typed for a new capture
// survives.
void LayoutsDialog::ShowLayout() {
  const WindowLayout* l = Layout();
  filling_ = true;
  if (l) c_.txtLayoutName.SetText(l->name);
  HotkeyToBox(c_.hkyLayout, l ? l->hotkey : Hotkey{});
  c_.chkDisplays.SetValue(l && l->onDisplayChange ? 1 : 0);
  filling_ = false;
  for (formkit::Control* control : std::initializer_list<formkit::Control*>{
           &c_.hkyLayout, &c_.cmdNoLayoutKey, &c_.chkDisplays, &c_.cmdRestore, &c_.cmdDeleteLayout})
    control->SetEnabled(l != nullptr);
  FillEntries(l && !l->windows.empty() ? 0 : -1);
}

// Always ends in ShowEntry, so the fields below follow the new selection.
void LayoutsDialog::FillEntries(int select) {
  const WindowLayout* l = Layout();
  filling_ = true;
  c_.lstEntries.BeginUpdate();
  c_.lstEntries.Clear();
  if (l)
    for (const LayoutWindow& w : l->windows) c_.lstEntries.AddItem(LayoutEntryRow(w));
  c_.lstEntries.EndUpdate();
  c_.lstEntries.SetListIndex(select);
  filling_ = false;
  ShowEntry();
}

void LayoutsDialog::ShowEntry() {
  const LayoutWindow* e = Entry();
  filling_ = true;
  // The title being typed stays as it is.
  if (!e || c_.txtTitle.text() != e->title) c_.txtTitle.SetText(e ? e->title : "");
  c_.chkRule.SetValue(e && e->rule ? 1 : 0);
  c_.chkKeep.SetValue(e && e->keep ? 1 : 0);
  c_.txtTimeout.SetText(e ? std::to_string(e->settleTimeoutMs) : "");
  filling_ = false;
  for (formkit::Control* control : std::initializer_list<formkit::Control*>{
           &c_.txtTitle, &c_.chkRule, &c_.txtTimeout, &c_.cmdDeleteEntry})
    control->SetEnabled(e != nullptr);
  // The keep flag stays stored while chkKeep is disabled; only the box cannot be changed.
  c_.chkKeep.SetEnabled(e && e->rule);
}

void LayoutsDialog::FillLog() {
  c_.lstLog.BeginUpdate();
  c_.lstLog.Clear();
  if (context_.logLines)
    for (const std::string& line : context_.logLines()) c_.lstLog.AddItem(line);
  c_.lstLog.EndUpdate();
  // The newest line in view.
  if (c_.lstLog.count() > 0) c_.lstLog.SetListIndex(c_.lstLog.count() - 1);
}

// A name already in use has only its windows replaced. With duplicate names the last match wins:
// with names A, B, A, capturing A updates row 2.
void LayoutsDialog::CaptureClick() {
  const std::string name = TrimmedName(c_.txtLayoutName.text());
  auto refuse = [this](const char* message) {
    form_.MsgBox(message, win::kMbOk | win::kMbIconWarning, context_.program.appTitle);
  };
  if (name.empty()) {
    refuse(kLayoutNameEmpty);
    c_.txtLayoutName.SetFocus();
    return;
  }
  WindowLayout captured = CaptureLayout(context_.windows, name, LayoutCandidates(context_.windows));
  if (captured.windows.empty()) return refuse(kLayoutNoWindows);
  int row = -1;
  for (std::size_t i = 0; i < layouts_.size(); ++i)
    if (layouts_[i].name == name) row = static_cast<int>(i);
  if (row >= 0) {
    layouts_[static_cast<std::size_t>(row)].windows = std::move(captured.windows);
  } else {
    layouts_.push_back(std::move(captured));
    row = static_cast<int>(layouts_.size()) - 1;
  }
  FillLayouts(row);
}

// The log is read again after the restore, so that lines the restore adds appear.
void LayoutsDialog::RestoreClick() {
  const WindowLayout* l = Layout();
  if (!l || !context_.restore) return;
  context_.restore(*l);
  FillLog();
}

// The row is read before the guard. Selection stays at the same position or moves to the new last
// row: with three layouts, deleting row 2 selects row 1, and deleting the only layout selects -1.
void LayoutsDialog::DeleteClick() {
  const int row = c_.lstLayouts.listIndex();
  if (!Layout()) return;
  layouts_.erase(layouts_.begin() + row);
  const int count = static_cast<int>(layouts_.size());
  FillLayouts(row < count ? row : count - 1);
}

// Same rule as DeleteClick, applied to the windows of the selected layout.
void LayoutsDialog::DeleteEntryClick() {
  WindowLayout* l = Layout();
  const int row = c_.lstEntries.listIndex();
  if (!Entry()) return;
  l->windows.erase(l->windows.begin() + row);
  const int count = static_cast<int>(l->windows.size());
  FillEntries(row < count ? row : count - 1);
}

// An empty key clears the layout's hotkey without any check. A key held elsewhere only brings a
// notice and is still taken.
void LayoutsDialog::LayoutKeyChange() {
  WindowLayout* l = Layout();
  if (!l || filling_) return;
  const Hotkey key = HotkeyFromBox(c_.hkyLayout);
  // Layout() is not null here, so the row is at least 0 and the cast to size_t is exact.
  const auto row = static_cast<std::size_t>(c_.lstLayouts.listIndex());
  if (!key.empty()) {
    std::optional<std::string> refusal =
        HotkeyRefusal(context_.book, layouts_, key, {HotkeySlot::Layout, row});
    // The box is set back to the layout's own key under filling_, so that reset does not come back
    // into this handler.
    if (refusal) {
      form_.ShowNotice(c_.hkyLayout, "ホットキー", *refusal);
      filling_ = true;
      HotkeyToBox(c_.hkyLayout, l->hotkey);
      filling_ = false;
      return;
    }
    if (context_.heldElsewhere && context_.heldElsewhere(key))
      form_.ShowNotice(c_.hkyLayout, "ホットキー", HotkeyHeldElsewhere(key));
  }
  l->hotkey = key;
  ShowLayoutRows(static_cast<int>(row));
}

// Copies every layout, including edits to titles, rules and keys, into the book in one assignment;
// nothing reaches the book before this.
void LayoutsDialog::OkClick() {
  context_.book.layouts = layouts_;
  form_.Close();
}

// Load must run before ShowModal. The dialog lives on the stack for as long as the modal loop
// runs.
void ShowLayoutsDialog(const LayoutsContext& context, formkit::FormBackend& backend,
                       formkit::Form* owner) {
  LayoutsDialog dialog(context, backend);
  dialog.Load();
  dialog.form().ShowModal(owner);
}

}  // namespace pemka
