// The size group: three size modes (typed numbers with an optional ratio, 4:3 unless the options
// chose another; a resolution table; a pattern of the desktop work area) whose result always
// stands as text in txtWidth and txtHeight.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "adjustment/settings_controls.h"
#include "formkit/form.h"
#include "foundation/app.h"
#include "foundation/window_system.h"
#include "foundation/main_state.h"

namespace pemka {

// The field's text as a number rounded to the nearest whole number, a half to the even
// neighbour; nullopt when the text is not a number.
std::optional<double> WholeValue(std::string_view text);
// A number as the fields show it: whole numbers without a fraction, halves with one decimal.
std::string NumberText(double value);

extern const char* const kResolutionRows[5];
extern const char* const kPatternRows[4];
extern const char* const kVgaQuestion;

// The ratio box's caption and tooltip for a ratio other than 4:3 ("16：9比率に自動計算(&V)").
std::string RatioCaption(AspectRatio ratio);
std::string RatioTooltip(AspectRatio ratio);

// The size a row of the resolution table stands for; nullopt for a row that is not there.
std::optional<Point> ResolutionSize(int row);
// The size a desktop pattern gives for the work area, as the fields show it and the apply reads
// it back (whole numbers, halves to the even neighbour); nullopt for a row that is not there.
std::optional<Point> PatternSize(int row, const Rect& work);

class SizeSettings {
 public:
  SizeSettings(const SettingsControls& controls, formkit::FormServices& ui, MainState& state,
               const ProgramState& program, WindowSystem& windows);

  // Sets the handlers of the size controls and their fixed properties.
  void Wire();
  // Load: the rows of both lists, in their order.
  void FillResolutionRows();
  void FillPatternRows();

  void SizeModeClick(int index);  // Click of optSelect(index)
  // The enabled states of the size mode's controls, the first step of its click alone.
  void EnableModeControls(int index);
  // The ratio box's caption and tooltip for the ratio it keeps (ProgramState::ratio).
  void ShowRatio();
  void ResolutionClick();
  void PatternClick();
  void WidthChange();
  void HeightChange();
  void VgaClick();
  void ValidateField(formkit::TextBox& box);

  // The Click routine of chkCompulsion, run after a size mode switched the forced-resize box.
  std::function<void()> compulsionClick;

 private:
  const SettingsControls& c_;
  formkit::FormServices& ui_;
  MainState& state_;
  const ProgramState& program_;
  WindowSystem& windows_;
  std::pair<std::string, std::string> vgaTexts_;  // the box's own caption and tooltip (4:3)
  int vgaWidth_ = 0;                              // and its own width
};

}  // namespace pemka
