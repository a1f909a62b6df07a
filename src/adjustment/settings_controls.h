// The controls of the main window's settings side: the size group and the style group, bound
// once after the window is built and handed to the routines that work them.
#pragma once

#include "formkit/form.h"

namespace pemka {

struct SettingsControls {
  // Size: typed numbers, the resolution table or a pattern of the desktop.
  formkit::ControlArray<formkit::OptionButton, 3> optSelect;
  formkit::TextBox& txtWidth;
  formkit::TextBox& txtHeight;
  formkit::CheckBox& chkVGA;
  formkit::ListControl& lstResolution;
  formkit::ListControl& lstPattern;
  // Where the window goes (the corner, the centre or the next monitor), and forced resizing with
  // maximise and minimise.
  formkit::CheckBox& chkMove0;
  formkit::CheckBox& chkCentering;
  formkit::CheckBox& chkNextMonitor;
  formkit::CheckBox& chkCompulsion;
  formkit::ControlArray<formkit::CheckBox, 2> chkMaxMin;
  // Style: always on top, translucency with its level, leaving the size alone.
  formkit::CheckBox& chkAlwaysTop;
  formkit::CheckBox& chkNoChangeWindowSize;
  formkit::CheckBox& chkTransparent;
  formkit::CheckBox& chkClickThrough;  // with translucency only
  formkit::ScrollBar& hscLevel;
  formkit::TextBox& txtLevel;
  formkit::CheckBox& chkNoChangeWindowSize_Dummy;
  formkit::Button& cmdUndo;

  // The size mode selected now: 0 typed, 1 resolution, 2 desktop pattern; -1 for none.
  int SizeMode() const { return optSelect[0].group()->SelectedIndex(); }
};

}  // namespace pemka
