#include "mainwindow/main_form.h"

#include "formhelpers/input_helpers.h"
#include "foundation/option_value.h"
#include "foundation/win_constants.h"
#include "mainwindow/main_layout.h"
#include "selection/info_panel.h"

namespace pemka {

namespace {

// A check box's state from a stored 16-bit integer: 0..2, where 2 is the greyed state.
bool SetCheckFrom(formkit::CheckBox& box, std::string_view text) {
  auto value = ToInteger16(text);
  return value && box.SetValue(*value);
}

}  // namespace

MainForm::MainForm(ProgramState& program, OptionFile& options, WindowSystem& windows,
                   formkit::FormBackend& backend, TabStripFactory makeTabStrip)
    : program_(program),
      options_(options),
      windows_(windows),
      form_("frmMain", backend),
      makeTabStrip_(std::move(makeTabStrip)),
      size_(form_, state_, program, windows),
      switches_(form_, state_, program, options),
      windowList_(form_, windows),
      undo_(form_, state_, program, options, windows),
      apply_(form_, state_, program, options, windows, undo_) {
  BuildControls();
}

void MainForm::BuildControls() {
  form_.clientArea = {0, 0, kMainClientWidth, kMainClientHeight};
  form_.icon = kIdiProgram;
  form_.Build(MainWindowControls());
  form_.item("imgIcon").SetPicture(kIdiProgram);
  form_.item("picDrag").SetPicture(kIdbDragBackdrop);
  auto& timer = form_.AddTimer("Timer1");
  timer.SetInterval(500);
  timer.onTimer = [this] { windowList_.ReloadWindowList(windowList_.SelectedTitle()); };
  form_.AddMenu({"mPopup",
                 "おまけ",
                 {{"mSetForeground", "このウィンドウをアクティブにする(&S)"},
                  {"mCloseWindow", "このウィンドウを強制的に閉じる(&X)"},
                  {"mLine(0)", "", true},
                  {"mCancel", "ｷｬﾝｾﾙ(&C)"}}});

  size_.Wire();
  size_.compulsionClick = [this] { switches_.CompulsionClick(); };
  switches_.Wire();
  switches_.sizeModeClick = [this](int i) { size_.SizeModeClick(i); };
  switches_.reloadList = [this] { form_.item("cmdReload").UserClick(); };
  windowList_.Wire();
  windowList_.execClick = [this] { form_.item("cmdExec").UserClick(); };
  undo_.Wire();
  form_.item("cmdExec").onClick = [this] { apply_.ExecClick(windowList_.SelectedHandle()); };

  form_.onKeyDown = [this](int key, int shift) { KeyDown(key, shift); };
  form_.onQueryUnload = [this] { QueryUnload(); };
  form_.item("imgIcon").onClick = [this] {
    if (hooks.showAbout) hooks.showAbout();
  };
  form_.item("cmdOption").onClick = [this] {
    if (hooks.showOptions) hooks.showOptions();
  };
  form_.item("cmdReload").onClick = [this] {
    auto& list = form_.list("lstWindows");
    form_.SetAppPointer(formkit::Pointer::Hourglass);
    if (list.count() > 0) windowList_.ReloadWindowList(windowList_.SelectedTitle());
    form_.SetAppPointer(formkit::Pointer::Default);
  };
  form_.check("chkAutoReloadList").onClick = [this] {
    auto& timer = form_.timer("Timer1");
    if (form_.check("chkAutoReloadList").checked() && tabStrip_ &&
        tabStrip_->SelectedItem() == kTabList) {
      timer.SetEnabled(true);
      windowList_.ReloadWindowList(windowList_.SelectedTitle());
    } else {
      timer.SetEnabled(false);
    }
  };
  form_.list("lstWindows").onClick = [this] { windowList_.ListClick(); };
  form_.item("imgTarget").onMouseUp = [this](const formkit::MouseEvent& e) {
    if (hooks.pickerMouseUp)
      hooks.pickerMouseUp(e);
    else
      ClearPanel();
  };
}

void MainForm::ClearPanel() { ClearInfoPanel(form_); }

// The window's position is stored in 1/1440 inch. Top first, then left; an absent or
// unconvertible value leaves that edge where it is.
bool MainForm::RestorePosition() {
  auto top = ToInteger32(options_.ReadOptionValue("WINDOW", "TOP"));
  if (!top) return false;
  Rect r = windows_.GetWindowRect(self_);
  int y = static_cast<int>(RoundHalfEven(static_cast<double>(*top) / twipsPerPixel));
  windows_.SetWindowPos(self_, win::kHwndTop, r.left, y, 0, 0,
                        win::kSwpNoSize | win::kSwpNoZOrder | win::kSwpNoActivate);
  auto left = ToInteger32(options_.ReadOptionValue("WINDOW", "LEFT"));
  if (!left) return false;
  int x = static_cast<int>(RoundHalfEven(static_cast<double>(*left) / twipsPerPixel));
  windows_.SetWindowPos(self_, win::kHwndTop, x, y, 0, 0,
                        win::kSwpNoSize | win::kSwpNoZOrder | win::kSwpNoActivate);
  return true;
}

// A layered window whose opacity was never set is not drawn at all, and a level below 10 would
// leave the window (nearly) invisible with no way back from within the program: such stored
// levels give a fully opaque window.
void MainForm::ApplyOpacity() {
  if (!program_.flgLayered) return;
  auto translucent = ToInteger16(options_.ReadOptionValue("APP", "TRANCEPARENT"));
  int alpha = 255;
  if (translucent && *translucent == 1) {
    auto level = ToByte(options_.ReadOptionValue("APP", "TRANC_LEVEL"));
    if (level && *level >= 10) alpha = *level;
  }
  windows_.SetLayeredWindowAttributes(self_, 0, static_cast<std::uint8_t>(alpha), win::kLwaAlpha);
}

void MainForm::WriteDefaults() {
  struct Default {
    const char* section;
    const char* key;
    const char* value;
  } static const defaults[] = {{"EXCLAMATIONDIALOG", "COMPULSION", "0"},
                               {"EXCLAMATIONDIALOG", "ALWAYSTOP", "0"},
                               {"EXCLAMATIONDIALOG", "TRANCEPARENT", "0"},
                               {"AUTORELOAD", "RELOADSECOND", "1"},
                               {"BORDER", "BORDER_WIDTH", "2"},
                               {"BORDER", "BORDER_COLOR", "255"}};
  for (const Default& d : defaults)
    if (options_.ReadOptionValue(d.section, d.key).empty())
      options_.WriteOptionValue(d.section, d.key, d.value);
}

bool MainForm::ReadBorder() {
  auto width = ToInteger32(options_.ReadOptionValue("BORDER", "BORDER_WIDTH"));
  if (!width) return false;
  program_.lngBorderWidth = *width;
  auto color = ToInteger32(options_.ReadOptionValue("BORDER", "BORDER_COLOR"));
  if (!color) return false;
  program_.lngBorderColor = *color;
  return true;
}

bool MainForm::SetTimerInterval() {
  auto seconds = ToReal(options_.ReadOptionValue("AUTORELOAD", "RELOADSECOND"));
  if (!seconds) return false;
  double ms = RoundHalfEven(*seconds * 1000);
  if (ms < -1e15 || ms > 1e15) return false;
  return form_.timer("Timer1").SetInterval(static_cast<long long>(ms));
}

bool MainForm::RestoreTab() {
  std::string v = options_.ReadOptionValue("APP", "SELECT");
  if (v.empty() || v == "0") {
    tabStrip_->SetSelectedItem(kTabDrag);
    return true;
  }
  auto tab = ToInteger16(v);
  if (!tab) return false;
  tabStrip_->SetSelectedItem(*tab);
  return true;
}

bool MainForm::RestoreSizeMode() {
  auto mode = ToInteger16(options_.ReadOptionValue("APP", "OPTION"));
  if (!mode || *mode < 0 || *mode > 2) return false;
  form_.option("optSelect(" + std::to_string(*mode) + ")").SetValue(true);
  return true;
}

bool MainForm::RestoreCheck(const char* box, const char* key) {
  return SetCheckFrom(form_.check(box), options_.ReadOptionValue("APP", key));
}

// One step: the first box that fails leaves the boxes after it as they are.
bool MainForm::RestoreCheckBoxes() {
  return RestoreCheck("chkMaxMin(0)", "MAXIMIZED") && RestoreCheck("chkMaxMin(1)", "MINIMIZED") &&
         RestoreCheck("chkVGA", "VGA") && RestoreCheck("chkMove0", "MOVE0") &&
         RestoreCheck("chkCentering", "CENTERING");
}

bool MainForm::RestoreTopMost() {
  auto onTop = ToReal(options_.ReadOptionValue("APP", "ALWAYSONTOP"));
  constexpr std::uint32_t flags = win::kSwpNoSize | win::kSwpNoMove | win::kSwpShowWindow;
  if (onTop && *onTop == 1) {
    windows_.SetWindowPos(self_, win::kHwndTopmost, 0, 0, 0, 0, flags);
    program_.flgTopMost = true;
    return true;
  }
  windows_.SetWindowPos(self_, win::kHwndNoTopmost, 0, 0, 0, 0, flags);
  program_.flgTopMost = false;
  return onTop.has_value();
}

bool MainForm::RestoreSizeValues() {
  if (state_.restoreFailure) {
    form_.option("optSelect(1)").SetValue(true);
    return true;
  }
  switch (form_.option("optSelect(0)").group()->SelectedIndex()) {
    case 0:
      form_.textBox("txtWidth").SetText(options_.ReadOptionValue("APP", "WIDTH"));
      form_.textBox("txtHeight").SetText(options_.ReadOptionValue("APP", "HEIGHT"));
      return true;
    case 1: {
      auto row = ToInteger16(options_.ReadOptionValue("APP", "RESOLUTION"));
      return row && form_.list("lstResolution").SetListIndex(*row);
    }
    case 2: {
      auto row = ToInteger16(options_.ReadOptionValue("APP", "PATTERN"));
      return row && form_.list("lstPattern").SetListIndex(*row);
    }
  }
  return true;
}

void MainForm::Load(WindowHandle self, const std::function<void()>& show) {
  self_ = self;
  windowList_.SetSelf(self);
  // 1-3: the tab strip with one tab per way of picking; the two page frames lie over its
  // display area, 2 pixels (30 units) further left and wider.
  state_.flgLoading = true;
  tabStrip_ = makeTabStrip_();
  tabStrip_->Style = 0;
  tabStrip_->HotTracking = true;
  tabStrip_->SetPictureBox(form_.control("picTab"));
  tabStrip_->SetSelectedItem(kTabDrag);
  tabStrip_->Click = [this] { TabClick(); };
  switches_.tabStrip = tabStrip_.get();
  for (int i = 1; i <= 2; ++i) {
    auto& frame = form_.control("fraSelType(" + std::to_string(i) + ")");
    tabStrip_->TabsAdd(i, frame.text());
    frame.SetBorder(false);
    auto px = [](float twips) { return static_cast<int>(RoundHalfEven(twips / 15.0)); };
    frame.SetBounds({px(tabStrip_->ClientLeft() - 30), px(tabStrip_->ClientTop()),
                     px(tabStrip_->ClientWidth() + 30), px(tabStrip_->ClientHeight())});
  }

  // From here a failing step sets the restore failure and the load goes on with the next one.
  auto step = [this](bool ok) {
    if (!ok) state_.restoreFailure = true;
  };
  step(RestorePosition());                       // 4
  form_.caption = program_.appTitle;             // 5
  form_.item("imgIcon").SetMouseIcon(kIdcHand);  // 6
  for (const char* name : {"lblCaption(0)", "lblCaption(1)", "picButton", "picContainer"})
    form_.control(name).SetBackColor(formkit::Color::ButtonFace());    // 7
  auto undoErr = options_.ReadOptionValue("DIALOG", "NOSHOWUNDOERR");  // 8
  state_.flgNoShowUndoErr = false;
  if (!undoErr.empty()) {
    auto truth = ToTruth(undoErr);
    step(truth.has_value());
    if (truth) state_.flgNoShowUndoErr = *truth;
  }
  windows_.SetWindowLongValue(  // 9
      self_, win::kGwlExStyle,
      windows_.GetWindowLongValue(self_, win::kGwlExStyle) |
          static_cast<std::int32_t>(win::kWsExLayered));
  ApplyOpacity();                                        // 10
  WriteDefaults();                                       // 11
  step(ReadBorder());                                    // 12
  state_.restoreFailure = false;                         // 13
  if (hooks.insertSystemMenu) hooks.insertSystemMenu();  // 14
  form_.item("imgTarget").SetPicture(kIdcPick);          // 15
  form_.control("lblKaisetsu").SetText(kKaisetsuText);   // 16
  size_.FillResolutionRows();                            // 17
  form_.list("lstResolution").SetListIndex(0);
  size_.FillPatternRows();  // 18
  form_.list("lstPattern").SetListIndex(0);
  step(SetTimerInterval());  // 19
  {                          // 20
    auto v = ToInteger16(options_.ReadOptionValue("APP", "AUTORELOAD"));
    step(v && form_.check("chkAutoReloadList").SetValue(*v));
  }
  step(RestoreTab());                                             // 21
  TabClick();                                                     // 22
  step(RestoreSizeMode());                                        // 23
  step(RestoreCheckBoxes());                                      // 24
  step(RestoreTopMost());                                         // 25
  switches_.CompulsionClick();                                    // 26
  step(RestoreSizeValues());                                      // 27
  form_.check("chkTransparent").SetEnabled(program_.flgLayered);  // 28
  switches_.TransparentClick();
  LimitTextLength(form_.textBox("txtLevel"), 3);  // 29
  AddTextBoxStyle(form_.textBox("txtLevel"), win::kEsNumber);
  switches_.LevelScrollChange();                   // 30
  state_.flgLoading = false;                       // 31
  if (show) show();                                // 32
  if (hooks.installHook) hooks.installHook();      // 33
  form_.SetAppPointer(formkit::Pointer::Default);  // 34
}

void MainForm::TabClick() {
  int selected = tabStrip_ ? tabStrip_->SelectedItem() : kTabDrag;
  for (int i = 1; i <= 2; ++i) {
    auto& frame = form_.control("fraSelType(" + std::to_string(i) + ")");
    frame.SetBorder(false);
    frame.SetVisible(i == selected);
  }
  ClearPanel();
  auto& compulsion = form_.check("chkCompulsion");
  if (selected == kTabDrag) {
    form_.timer("Timer1").SetEnabled(false);
    compulsion.SetEnabled(true);
    form_.check("chkMaxMin(0)").SetEnabled(compulsion.checked());
    form_.check("chkMaxMin(1)").SetEnabled(compulsion.checked());
  } else if (selected == kTabList) {
    if (form_.check("chkAutoReloadList").checked()) form_.timer("Timer1").SetEnabled(true);
    windowList_.ReloadWindowList("");
    compulsion.SetValue(0);
    compulsion.SetEnabled(false);
    switches_.CompulsionClick();
    form_.check("chkMaxMin(0)").SetEnabled(false);
    form_.check("chkMaxMin(1)").SetEnabled(false);
    form_.list("lstWindows").UserClick();
  }
  form_.control("picTab").SetVisible(true);  // redrawn with the page on top
}

void MainForm::QueryUnload() {
  if (windows_.IsIconic(self_) || windows_.IsZoomed(self_))
    windows_.ShowWindow(self_, win::kSwRestore);
  Rect r = windows_.GetWindowRect(self_);
  options_.WriteOptionValue("WINDOW", "TOP", std::to_string(r.top * twipsPerPixel));
  options_.WriteOptionValue("WINDOW", "LEFT", std::to_string(r.left * twipsPerPixel));
  options_.WriteOptionValue("APP", "SELECT",
                            std::to_string(tabStrip_ ? tabStrip_->SelectedItem() : 0));
  options_.WriteOptionValue("APP", "OPTION",
                            std::to_string(form_.option("optSelect(0)").group()->SelectedIndex()));
  options_.WriteOptionValue("APP", "WIDTH", form_.textBox("txtWidth").text());
  options_.WriteOptionValue("APP", "HEIGHT", form_.textBox("txtHeight").text());
  options_.WriteOptionValue("APP", "RESOLUTION",
                            std::to_string(form_.list("lstResolution").listIndex()));
  options_.WriteOptionValue("APP", "PATTERN", std::to_string(form_.list("lstPattern").listIndex()));
  const std::pair<const char*, const char*> boxes[] = {{"MAXIMIZED", "chkMaxMin(0)"},
                                                       {"MINIMIZED", "chkMaxMin(1)"},
                                                       {"VGA", "chkVGA"},
                                                       {"MOVE0", "chkMove0"},
                                                       {"CENTERING", "chkCentering"},
                                                       {"AUTORELOAD", "chkAutoReloadList"}};
  for (auto [key, box] : boxes)
    options_.WriteOptionValue("APP", key, std::to_string(form_.check(box).value()));
  if (hooks.removeHook) hooks.removeHook();
  tabStrip_.reset();
  switches_.tabStrip = nullptr;
}

void MainForm::KeyDown(int keyCode, int shift) {
  if (keyCode == 27) {
    state_.flgValidTarget = false;
    form_.item("imgTarget").UserMouseUp({0, 0, 0, 0});
  } else if (keyCode == 'Z' && shift == 2) {
    auto& undo = form_.item("cmdUndo");
    if (undo.enabled()) undo.UserClick();
  }
}

}  // namespace pemka
