#include "mainwindow/main_form.h"

#include <optional>
#include <vector>

#include "formhelpers/input_helpers.h"
#include "foundation/option_value.h"
#include "foundation/screen_placement.h"
#include "foundation/stored_settings.h"
#include "foundation/win_constants.h"
#include "selection/info_panel.h"

namespace pemka {

namespace {

MainControls BuildAndBind(formkit::Form& form) {
  BuildMainWindow(form);
  return BindMainControls(form);
}

int TwipsToPixels(std::int32_t twips, int twipsPerPixel) {
  return static_cast<int>(RoundHalfEven(static_cast<double>(twips) / twipsPerPixel));
}

}  // namespace

MainForm::MainForm(ProgramState& program, OptionFile& options, WindowSystem& windows,
                   formkit::FormBackend& backend, TabStripFactory makeTabStrip)
    : program_(program),
      options_(options),
      windows_(windows),
      form_("frmMain", backend),
      c_(BuildAndBind(form_)),
      makeTabStrip_(std::move(makeTabStrip)),
      settings_(c_.settings, form_, state_, program, options, windows),
      windowList_(c_.list, form_, windows, program),
      undo_(c_.settings.cmdUndo, form_, state_, program, options, windows),
      apply_(c_.settings, form_, state_, program, options, windows, undo_),
      picker_(
          {.imgTarget = c_.imgTarget,
           .txtWidth = c_.settings.txtWidth,
           .txtHeight = c_.settings.txtHeight,
           .txtLevel = c_.settings.txtLevel,
           .chkTransparent = c_.settings.chkTransparent,
           .chkAlwaysTop = c_.settings.chkAlwaysTop,
           .panel = c_.list.panel},
          form_, state_, program, windows,
          [this](WindowHandle h) { apply_.ChangeWindowStyle(h, false); },
          [this]() -> std::unique_ptr<HighlightFrame> {
            return makeFrame ? makeFrame() : nullptr;
          }) {
  using H = StoredSetting::Holds;
  using P = StoredSetting::Phase;
  const SettingsControls& s = c_.settings;
  stored_ = {
      {"WINDOW", "TOP", H::WindowTop, P::Position},
      {"WINDOW", "LEFT", H::WindowLeft, P::Position},
      {"APP", "SELECT", H::Tab, P::Tab},
      {"APP", "OPTION", H::SizeMode, P::SizeMode},
      {"APP", "WIDTH", H::Text, P::SizeValue, &s.txtWidth, 0},
      {"APP", "HEIGHT", H::Text, P::SizeValue, &s.txtHeight, 0},
      {"APP", "RESOLUTION", H::ListRow, P::SizeValue, &s.lstResolution, 1},
      {"APP", "PATTERN", H::ListRow, P::SizeValue, &s.lstPattern, 2},
      {"APP", "MAXIMIZED", H::Check, P::Switches, &s.chkMaxMin[0]},
      {"APP", "MINIMIZED", H::Check, P::Switches, &s.chkMaxMin[1]},
      {"APP", "VGA", H::Check, P::Switches, &s.chkVGA},
      {"APP", "MOVE0", H::Check, P::Switches, &s.chkMove0},
      {"APP", "CENTERING", H::Check, P::Switches, &s.chkCentering},
      {"APP", "AUTORELOAD", H::Check, P::ListRefresh, &c_.chkAutoReloadList},
  };
  Wire();
}

void MainForm::Wire() {
  c_.Timer1.onTimer = [this] { windowList_.Refresh(); };
  settings_.Wire();
  settings_.compulsionChanged = [this] {
    // The list shows other windows with forced resizing on or off.
    if (tabStrip_ && tabStrip_->SelectedItem() == kTabList && !state_.flgLoading) ReloadList();
  };
  windowList_.Wire();
  windowList_.execClick = [this] { ExecSelected(); };
  undo_.Wire();
  c_.list.cmdExec.onClick = [this] { ExecSelected(); };
  apply_.targetGone = [this] { windowList_.DropGoneSelection(); };

  form_.onKeyDown = [this](int key, int shift) { KeyDown(key, shift); };
  // While a drag runs the controls get no keys: typed digits would change the size the drop
  // applies.
  form_.holdKeys = [this] { return state_.flgMouseDown; };
  form_.onQueryUnload = [this] { QueryUnload(); };
  c_.imgIcon.onClick = [this] {
    if (hooks.showAbout) hooks.showAbout();
  };
  c_.cmdOption.onClick = [this] {
    if (hooks.showOptions) hooks.showOptions();
  };
  c_.cmdReload.onClick = [this] { ReloadList(); };
  c_.chkAutoReloadList.onClick = [this] {
    if (c_.chkAutoReloadList.checked() && tabStrip_ && tabStrip_->SelectedItem() == kTabList) {
      c_.Timer1.SetEnabled(true);
      windowList_.ReloadKeepingSelection();
    } else {
      c_.Timer1.SetEnabled(false);
    }
  };
  c_.list.lstWindows.onClick = [this] { windowList_.ListClick(); };
  picker_.Wire();
}

void MainForm::ReloadList() {
  form_.SetAppPointer(formkit::Pointer::Hourglass);
  if (c_.list.lstWindows.count() > 0) windowList_.ReloadKeepingSelection();
  form_.SetAppPointer(formkit::Pointer::Default);
}

void MainForm::ExecSelected() { apply_.ExecClick(windowList_.SelectedHandle()); }

void MainForm::ClearPanel() { ClearInfoPanel(c_.list.panel); }

bool MainForm::Restore(StoredSetting::Phase phase) {
  int mode = c_.settings.SizeMode();
  for (const StoredSetting& s : stored_) {
    if (s.phase != phase) continue;
    if (phase == StoredSetting::Phase::SizeValue && s.sizeMode != mode) continue;
    if (!Restore(s)) return false;
  }
  return true;
}

bool MainForm::Restore(const StoredSetting& s) {
  using H = StoredSetting::Holds;
  std::string text = options_.ReadOptionValue(s.section, s.key);
  switch (s.holds) {
    case H::WindowTop:
    case H::WindowLeft: {
      // In 1/1440 inch; an absent or unconvertible value leaves that edge where it is.
      auto twips = ToInteger32(text);
      if (!twips) return false;
      Rect r = windows_.GetWindowRect(self_);
      int edge = TwipsToPixels(*twips, twipsPerPixel);
      int x = s.holds == H::WindowLeft ? edge : r.left;
      int y = s.holds == H::WindowTop ? edge : r.top;
      windows_.SetWindowPos(self_, win::kHwndTop, x, y, 0, 0,
                            win::kSwpNoSize | win::kSwpNoZOrder | win::kSwpNoActivate);
      return true;
    }
    case H::Tab: {
      if (text.empty() || text == "0") {
        tabStrip_->SetSelectedItem(kTabDrag);
        return true;
      }
      auto tab = ToInteger16(text);
      if (!tab) return false;
      tabStrip_->SetSelectedItem(*tab);
      return true;
    }
    case H::SizeMode: {
      auto mode = ToInteger16(text);
      if (!mode || *mode < 0 || *mode > 2) return false;
      c_.settings.optSelect[static_cast<std::size_t>(*mode)].SetValue(true);
      return true;
    }
    case H::Text:
      static_cast<formkit::TextBox*>(s.control)->SetText(text);
      return true;
    case H::ListRow: {
      auto row = ToInteger16(text);
      return row && static_cast<formkit::ListControl*>(s.control)->SetListIndex(*row);
    }
    case H::Check: {
      // 0..2, where 2 is the greyed state.
      auto value = ToInteger16(text);
      return value && static_cast<formkit::CheckBox*>(s.control)->SetValue(*value);
    }
  }
  return false;
}

std::string MainForm::Save(const StoredSetting& s) {
  using H = StoredSetting::Holds;
  switch (s.holds) {
    case H::WindowTop:
      return std::to_string(windows_.GetWindowRect(self_).top * twipsPerPixel);
    case H::WindowLeft:
      return std::to_string(windows_.GetWindowRect(self_).left * twipsPerPixel);
    case H::Tab:
      return std::to_string(tabStrip_ ? tabStrip_->SelectedItem() : 0);
    case H::SizeMode:
      return std::to_string(c_.settings.SizeMode());
    case H::Text:
      return s.control->text();
    case H::ListRow:
      return std::to_string(static_cast<formkit::ListControl*>(s.control)->listIndex());
    case H::Check:
      return std::to_string(static_cast<formkit::CheckBox*>(s.control)->value());
  }
  return {};
}

void MainForm::ApplyOpacity() {
  if (!program_.flgLayered) return;
  windows_.SetLayeredWindowAttributes(self_, 0, StoredMainOpacity(options_), win::kLwaAlpha);
}

void MainForm::WriteDefaults() {
  // All are looked up before any is written, so held reads take one reading of the file.
  std::vector<const SettingDefault*> missing;
  for (const SettingDefault& d : kSettingDefaults)
    if (ReadSetting(options_, d.setting).empty()) missing.push_back(&d);
  for (const SettingDefault* d : missing) WriteSetting(options_, d->setting, d->value);
}

bool MainForm::ReadBorder() {
  auto width = StoredBorderWidth(options_);
  if (!width) return false;
  program_.lngBorderWidth = *width;
  auto color = StoredBorderColor(options_);
  if (!color) return false;
  program_.lngBorderColor = static_cast<std::int32_t>(*color);
  return true;
}

bool MainForm::SetTimerInterval() {
  auto ms = StoredListIntervalMs(options_);
  return ms && c_.Timer1.SetInterval(*ms);
}

// Topmost exactly at a stored 1; a value that is not a number fails the step.
bool MainForm::RestoreTopMost() {
  auto onTop = ToReal(ReadSetting(options_, kAlwaysOnTopSetting));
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

// A stored place off every monitor (saved on a larger screen, or edited by hand) would start the
// window where nobody sees it, and a second start would only activate it there; one with the
// caption out of reach (a monitor above was unplugged) would show a window nobody can move.
void MainForm::KeepOnScreen() {
  Rect r = windows_.GetWindowRect(self_);
  const std::optional<Rect> client = windows_.GetClientArea(self_);
  const std::int32_t caption = client ? client->top - r.top : 0;
  Rect placed = PlaceOnScreen(r, caption, windows_.GetMonitorWorkAreas());
  if (placed == r) return;
  windows_.SetWindowPos(self_, win::kHwndTop, placed.left, placed.top, 0, 0,
                        win::kSwpNoSize | win::kSwpNoZOrder | win::kSwpNoActivate);
}

// After a failed step the stored size is not trusted: the resolution mode comes back instead.
bool MainForm::RestoreSizeValues() {
  if (state_.restoreFailure) {
    c_.settings.optSelect[1].SetValue(true);
    return true;
  }
  return Restore(StoredSetting::Phase::SizeValue);
}

// The tab strip with one tab per way of picking; the two page frames lie over its display area,
// 2 pixels (30 units of 1/1440 inch) further left and wider.
void MainForm::CreateTabStrip() {
  tabStrip_ = makeTabStrip_();
  tabStrip_->Style = 0;
  tabStrip_->HotTracking = true;
  tabStrip_->SetPictureBox(c_.picTab);
  tabStrip_->SetSelectedItem(kTabDrag);
  tabStrip_->Click = [this] { TabClick(); };
  auto px = [](float twips) { return static_cast<int>(RoundHalfEven(twips / 15.0)); };
  for (int i = 1; i <= 2; ++i) {
    formkit::Label& frame = c_.fraSelType[static_cast<std::size_t>(i - 1)];
    tabStrip_->TabsAdd(i, frame.text());
    frame.SetBorder(false);
    frame.SetBounds({px(tabStrip_->ClientLeft() - 30), px(tabStrip_->ClientTop()),
                     px(tabStrip_->ClientWidth() + 30), px(tabStrip_->ClientHeight())});
  }
}

void MainForm::Load(WindowHandle self, const std::function<void()>& show) {
  using P = StoredSetting::Phase;
  self_ = self;
  windowList_.SetSelf(self);
  picker_.SetSelf(self);
  state_.flgLoading = true;
  // The load reads some twenty values: one reading of the file serves them.
  std::optional<HeldOptionReads> heldReads(std::in_place, options_);
  CreateTabStrip();

  // From here a failing step sets the restore failure and the load goes on with the next one.
  auto step = [this](bool ok) {
    if (!ok) state_.restoreFailure = true;
  };

  // The extensions first: the window takes the room they ask for before it is placed.
  program_.extensions = StoredExtensions(options_);
  FollowExtensions();

  // The window itself: place, caption, pointers, colours, opacity.
  step(Restore(P::Position));
  KeepOnScreen();
  form_.caption = program_.appTitle;
  c_.imgIcon.SetMouseIcon(kIdcHand);
  for (formkit::Control* c : {static_cast<formkit::Control*>(&c_.lblCaption[0]),
                              static_cast<formkit::Control*>(&c_.lblCaption[1]),
                              static_cast<formkit::Control*>(&c_.picButton),
                              static_cast<formkit::Control*>(&c_.picContainer)})
    c->SetBackColor(formkit::Color::ButtonFace());
  auto undoErr = ReadSetting(options_, kNoUndoNoticeSetting);
  state_.flgNoShowUndoErr = false;
  if (!undoErr.empty()) {
    auto truth = ToTruth(undoErr);
    step(truth.has_value());
    if (truth) state_.flgNoShowUndoErr = *truth;
  }
  windows_.SetWindowLongValue(self_, win::kGwlExStyle,
                              windows_.GetWindowLongValue(self_, win::kGwlExStyle) |
                                  static_cast<std::int32_t>(win::kWsExLayered));
  ApplyOpacity();

  // Program-wide values, with the defaults the switches and the frame rely on.
  WriteDefaults();
  step(ReadBorder());
  // Not a failing step: an absent or unknown basis is the whole window.
  program_.sizeBasis = StoredSizeBasis(options_);
  // Nor are the work area of the moves and patterns and the ratio box's ratio.
  program_.workArea = StoredWorkAreaOf(options_);
  program_.ratio = StoredAspectRatio(options_);

  // Only what fails from here on decides whether the stored size comes back.
  state_.restoreFailure = false;
  if (hooks.insertSystemMenu) hooks.insertSystemMenu();
  c_.imgTarget.SetPicture(kIdcPick);
  c_.lblKaisetsu.SetText(kKaisetsuText);
  size().ShowRatio();
  size().FillResolutionRows();
  c_.settings.lstResolution.SetListIndex(0);
  size().FillPatternRows();
  c_.settings.lstPattern.SetListIndex(0);

  // The list page and the tab.
  step(SetTimerInterval());
  step(Restore(P::ListRefresh));
  step(Restore(P::Tab));
  TabClick();

  // The settings side.
  step(Restore(P::SizeMode));
  step(Restore(P::Switches));
  step(RestoreTopMost());
  switches().CompulsionClick();
  step(RestoreSizeValues());
  c_.settings.chkTransparent.SetEnabled(program_.flgLayered);
  switches().TransparentClick();
  LimitTextLength(c_.settings.txtLevel, 3);
  AddTextBoxStyle(c_.settings.txtLevel, win::kEsNumber);
  switches().LevelScrollChange();
  heldReads.reset();

  state_.flgLoading = false;
  if (show) show();
  if (hooks.installHook) hooks.installHook();
  form_.SetAppPointer(formkit::Pointer::Default);
}

void MainForm::FollowExtensions() {
  const Extensions& e = program_.extensions;
  undo_.SetDepth(e.undoDepth);
  ShowMarksRoom(c_.list.panel, e.styleMarks);
  // Boxes out of sight must not act on the next apply.
  if (!e.moreSwitches) {
    c_.settings.chkNextMonitor.SetValue(0);
    c_.settings.chkClickThrough.SetValue(0);
  }
  ShowMoreSwitchesRow(form_, e.moreSwitches);
  size().ShowRatio();
  if (state_.flgLoading) return;
  // The rows and the panel with the marks or without them.
  ClearPanel();
  if (tabStrip_ && tabStrip_->SelectedItem() == kTabList) windowList_.ReloadKeepingSelection();
}

void MainForm::TabClick() {
  int selected = tabStrip_ ? tabStrip_->SelectedItem() : kTabDrag;
  for (int i = 1; i <= 2; ++i) {
    formkit::Label& frame = c_.fraSelType[static_cast<std::size_t>(i - 1)];
    frame.SetBorder(false);
    frame.SetVisible(i == selected);
  }
  ClearPanel();
  const SettingsControls& s = c_.settings;
  if (selected == kTabDrag) {
    c_.Timer1.SetEnabled(false);
    s.chkCompulsion.SetEnabled(true);
    s.chkMaxMin[0].SetEnabled(s.chkCompulsion.checked());
    s.chkMaxMin[1].SetEnabled(s.chkCompulsion.checked());
  } else if (selected == kTabList) {
    if (c_.chkAutoReloadList.checked()) c_.Timer1.SetEnabled(true);
    windowList_.ReloadWindowList("");
    s.chkCompulsion.SetValue(0);
    s.chkCompulsion.SetEnabled(false);
    switches().CompulsionClick();
    s.chkMaxMin[0].SetEnabled(false);
    s.chkMaxMin[1].SetEnabled(false);
    windowList_.ListClick();
  }
  c_.picTab.SetVisible(true);  // redrawn with the page on top
}

void MainForm::QueryUnload() {
  // The restored window's place is stored, never the icon's or the maximised one.
  if (windows_.IsIconic(self_) || windows_.IsZoomed(self_))
    windows_.ShowWindow(self_, win::kSwRestore);
  for (const StoredSetting& s : stored_) options_.WriteOptionValue(s.section, s.key, Save(s));
  if (hooks.removeHook) hooks.removeHook();
  tabStrip_.reset();
}

void MainForm::KeyDown(int keyCode, int shift) {
  // While a drag runs only Esc acts.
  if (state_.flgMouseDown && keyCode != win::kVkEscape) return;
  if (keyCode == win::kVkEscape) {
    Escape();
  } else if (keyCode == win::kVkZ && shift == formkit::kCtrlKey) {
    if (c_.settings.cmdUndo.enabled()) undo_.Click();
  } else if (keyCode == win::kVkY && shift == formkit::kCtrlKey) {
    undo_.Redo();
  }
}

void MainForm::Escape() { picker_.Cancel(); }

}  // namespace pemka
