// frmLayouts: the layouts, opened from the presets dialog and working on its copy of the presets
// file; its OK writes the layouts to the file at once (the presets dialog's other changes wait
// for that dialog's Set). The windows the list offers are saved as a layout under the
// typed name; a layout is put back now, renamed, deleted, given a hotkey and the switch that puts
// it back when the displays change. Each of its windows keeps its title, which may be edited into
// a pattern with * and ?, and may be a rule: put in place when such a window appears (and, with
// keep, kept there). What the rules did shows in the log below.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formkit/form.h"
#include "foundation/app.h"
#include "foundation/window_system.h"
#include "presets/preset_file.h"

namespace pemka {

inline constexpr int kLayoutsClientWidth = 489;
inline constexpr int kLayoutsClientHeight = 449;

std::span<const formkit::LayoutRow> LayoutsDialogControls();

struct LayoutsContext {
  ProgramState& program;
  WindowSystem& windows;
  PresetBook& book;  // the layouts are written back into it on OK only
  std::function<bool(Hotkey)> heldElsewhere;
  // The log's lines, oldest first; none without it.
  std::function<std::vector<std::string>()> logLines;
  // Puts the layout back now, as one undo step; the dialog's own layout (not yet written).
  std::function<void(const WindowLayout&)> restore;
};

extern const char* const kLayoutNameEmpty;
extern const char* const kLayoutNoWindows;

// One row of the windows' list: program, title, what the rule does.
std::string LayoutEntryRow(const LayoutWindow& w);

class LayoutsDialog {
 public:
  LayoutsDialog(const LayoutsContext& context, formkit::FormBackend& backend);
  LayoutsDialog(const LayoutsDialog&) = delete;
  LayoutsDialog& operator=(const LayoutsDialog&) = delete;

  formkit::Form& form() { return form_; }
  const std::vector<WindowLayout>& layouts() const { return layouts_; }

  void Load();
  // cmdCapture: the windows offered now, as a new layout under the typed name or over the layout
  // of that name (its hotkey and switches stay).
  void CaptureClick();
  void RestoreClick();
  void DeleteClick();
  void DeleteEntryClick();
  void OkClick();

 private:
  struct Controls {
    formkit::ListControl& lstLayouts;
    formkit::TextBox& txtLayoutName;
    formkit::HotkeyBox& hkyLayout;
    formkit::Button& cmdNoLayoutKey;
    formkit::CheckBox& chkDisplays;
    formkit::Button& cmdCapture;
    formkit::Button& cmdRestore;
    formkit::Button& cmdDeleteLayout;
    formkit::ListControl& lstEntries;
    formkit::TextBox& txtTitle;
    formkit::CheckBox& chkRule;
    formkit::CheckBox& chkKeep;
    formkit::TextBox& txtTimeout;
    formkit::Button& cmdDeleteEntry;
    formkit::ListControl& lstLog;
    formkit::Button& cmdOk;
    formkit::Button& cmdCancel;
  };
  static Controls Bind(const formkit::Form& form);
  void Wire();
  void FillLayouts(int select);
  void ShowLayoutRows(int select);
  void ShowLayout();
  void FillEntries(int select);
  void ShowEntry();
  void FillLog();
  WindowLayout* Layout();
  LayoutWindow* Entry();
  void LayoutKeyChange();

  LayoutsContext context_;
  formkit::Form form_;
  Controls c_;
  std::vector<WindowLayout> layouts_;
  bool filling_ = false;
};

void ShowLayoutsDialog(const LayoutsContext& context, formkit::FormBackend& backend,
                       formkit::Form* owner);

}  // namespace pemka
