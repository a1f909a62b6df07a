// cTabStrip: the system tab control hosted in a picture box, seen as an object with properties,
// methods and two events.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "formkit/controls.h"

namespace pemka {

class TabStrip {
 public:
  virtual ~TabStrip() = default;

  // Creation options; they take effect when PictureBox is set.
  int Style = 0;  // 0 tabs, 1 buttons, 2 flat buttons
  bool HotTracking = false;

  // The tab control's window style from the creation options: WS_CHILD | WS_VISIBLE |
  // WS_CLIPSIBLINGS | WS_TABSTOP (the keyboard reaches it by Tab), plus TCS_BUTTONS (and
  // TCS_FLATBUTTONS) by Style and TCS_HOTTRACK | TCS_FOCUSONBUTTONDOWN for HotTracking.
  std::uint32_t CreationStyle() const {
    std::uint32_t style = 0x54010000;
    if (Style == 1) style |= 0x0100;
    if (Style == 2) style |= 0x0108;
    if (HotTracking) style |= 0x1040;
    return style;
  }

  // Creates the tab control inside the picture box (releasing an earlier one first).
  virtual void SetPictureBox(formkit::Control& pictureBox) = 0;
  // Inserts a tab at the 0-based position (beyond the end appends); the new index or -1.
  virtual int TabsAdd(int index, const std::string& caption) = 0;
  // The 1-based number of the selected tab, 0 when none is.
  virtual int SelectedItem() = 0;
  // Selects tab n (1-based) without raising any event; a number that names no tab changes
  // nothing.
  virtual void SetSelectedItem(int n) = 0;

  // The display area in the picture box's container, in 1/1440 inch.
  virtual float ClientLeft() = 0;
  virtual float ClientTop() = 0;
  virtual float ClientWidth() = 0;
  virtual float ClientHeight() = 0;

  // The user selected another tab; BeforeClick comes first.
  std::function<void()> Click;
  std::function<void(bool& cancel)> BeforeClick;
};

}  // namespace pemka
