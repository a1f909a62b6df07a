// frmPresets: the presets and their hotkeys. The list shows each preset with its hotkey; the
// main window's settings panel is saved as a new preset or over the chosen one, and a preset is
// loaded back into it; presets are renamed, deleted and moved; each preset and each of the other
// actions (translucency a step up or down, always on top, undo) may have a hotkey; closing to the
// notification area and starting with Windows are switched here. The dialog works on a copy read
// from the presets file at its opening and writes it back on Set only.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "adjustment/settings_controls.h"
#include "formkit/form.h"
#include "foundation/app.h"
#include "foundation/window_system.h"
#include "presets/preset_file.h"
#include "presets/preset_store.h"

namespace pemka {

inline constexpr int kPresetsClientWidth = 489;
inline constexpr int kPresetsClientHeight = 409;
// The longest name a preset takes, in characters.
inline constexpr int kPresetNameMaxLength = 64;

std::span<const formkit::LayoutRow> PresetsDialogControls();

// What the dialog works on besides the presets file.
struct PresetsContext {
  ProgramState& program;
  WindowSystem& windows;
  WindowHandle mainWindow = 0;
  // The main window's settings panel, which presets are taken from and loaded into.
  const SettingsControls* panel = nullptr;
  PresetStore* store = nullptr;
  // Whether another program holds the key now (the program's own hotkeys are taken away while
  // the dialog is open, so the dialog can take any of them).
  std::function<bool(Hotkey)> heldElsewhere;
  // Starting with Windows: whether it is on, and switching it (false when the system refused).
  // Without them the switch is greyed out.
  std::function<bool()> startsWithWindows;
  std::function<bool(bool on)> setStartWithWindows;
  // Run after Set has written the file, with what it wrote.
  std::function<void(const PresetBook&)> saved;
  // Opens the layouts over the dialog, on its copy of the file; without it the button is greyed.
  std::function<void(PresetBook&, formkit::Form& owner)> showLayouts;
};

// The messages of the dialog.
extern const char* const kPresetNameEmpty;
extern const char* const kPresetFileNotWritten;
extern const char* const kStartWithWindowsNotSet;
std::string PresetNameTaken(const std::string& name);
// The notices of the hotkey fields.
std::string HotkeyInUse(Hotkey key, const std::string& user);
std::string HotkeyHeldElsewhere(Hotkey key);

// A name as typed, without blanks (the full-width one too) around it.
std::string TrimmedName(std::string text);
// A hotkey field's key as a hotkey, and back.
Hotkey HotkeyFromBox(const formkit::HotkeyBox& box);
void HotkeyToBox(formkit::HotkeyBox& box, Hotkey h);
// Where a hotkey belongs: a preset, an action or a layout, by its index.
struct HotkeySlot {
  enum Of { Preset, Action, Layout } of;
  std::size_t index;
};
// Why the key cannot be that slot's, or nullopt: a key without Ctrl or Alt (but F1 to F24), or
// one another preset, action or layout (of `layouts`) has.
std::optional<std::string> HotkeyRefusal(const PresetBook& book,
                                         const std::vector<WindowLayout>& layouts, Hotkey key,
                                         HotkeySlot own);

// One row of the list: the name, a tab, the hotkey.
std::string PresetRow(const Preset& p);

class PresetsDialog {
 public:
  PresetsDialog(const PresetsContext& context, formkit::FormBackend& backend);
  PresetsDialog(const PresetsDialog&) = delete;
  PresetsDialog& operator=(const PresetsDialog&) = delete;

  formkit::Form& form() { return form_; }
  const PresetBook& book() const { return book_; }

  // Reads the presets file (a damaged one is reported and kept aside) and fills the controls.
  void Load();
  // cmdAdd: the panel as a new preset under the typed name.
  void AddClick();
  // cmdOverwrite: the chosen preset takes the panel's state; its name and hotkey stay.
  void OverwriteClick();
  // cmdLoad: the chosen preset goes into the panel.
  void LoadClick();
  void RenameClick();
  void DeleteClick();
  // cmdUp, cmdDown.
  void MoveClick(int by);
  // cmdLayouts: the layouts dialog on the dialog's copy; what its OK changed is written at
  // once (the layouts alone, the rest of the file as it was read or last written).
  void LayoutsClick();
  // cmdSet: writes the file and the start with Windows, then closes; stays open with a message
  // when the file cannot be written.
  void SetClick();
  // cmdCancel, Esc, the close box: nothing is written.
  void CancelClick();

 private:
  struct Controls {
    formkit::ListControl& lstPresets;
    formkit::TextBox& txtName;
    formkit::HotkeyBox& hkyPreset;
    formkit::Button& cmdNoKey;
    formkit::Label& lblSummary;
    formkit::Button& cmdAdd;
    formkit::Button& cmdOverwrite;
    formkit::Button& cmdLoad;
    formkit::Button& cmdRename;
    formkit::Button& cmdDelete;
    formkit::Button& cmdUp;
    formkit::Button& cmdDown;
    formkit::ListControl& cmbAction;
    formkit::HotkeyBox& hkyAction;
    formkit::Button& cmdNoActionKey;
    formkit::CheckBox& chkCloseToTray;
    formkit::CheckBox& chkStartup;
    formkit::Button& cmdLayouts;
    formkit::Button& cmdSet;
    formkit::Button& cmdCancel;
  };
  static Controls Bind(const formkit::Form& form);
  void Wire();
  // The list's rows from the presets, with `select` chosen (-1: none), and what follows it.
  void FillList(int select);
  // The rows alone.
  void ShowRows(int select);
  // The name, hotkey, summary and buttons follow the chosen row.
  void ShowSelected();
  void ShowActionKey();
  int Selected() const { return c_.lstPresets.listIndex(); }
  // The typed name without blanks around it; a message and the name box's focus when it is
  // empty or another preset's (`except`: the index whose own name it may be).
  std::optional<std::string> TypedName(int except);
  // A panel whose size would be applied holds sizes: the execute button's check.
  bool PanelSizesValid();
  // A key from a hotkey field for `slot` (the preset's index, or -1 - the action's index): the
  // key that stands after the rules (a key without Ctrl or Alt is refused, one another preset
  // or action has is refused, one another program holds is kept and told).
  Hotkey Checked(formkit::HotkeyBox& box, Hotkey before, int slot);
  Hotkey& SlotKey(int slot);
  void PresetKeyChange();
  void ActionKeyChange();

  PresetsContext context_;
  formkit::Form form_;
  Controls c_;
  PresetBook book_;
  PresetBook stored_;  // what the file holds, as far as the dialog knows
  bool startsWithWindows_ = false;
  bool filling_ = false;  // the controls are being filled by the dialog itself
};

// Opens the dialog modally over the main window (dropping its always-on-top state meanwhile).
void ShowPresetsDialog(const PresetsContext& context, formkit::FormBackend& backend,
                       formkit::Form* owner);

// What the preset does, in a line: "1280×720（クライアント領域）、中央へ移動、常に前面、透明度
// 200".
std::string PresetSummary(const Preset& p);

}  // namespace pemka
