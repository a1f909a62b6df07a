// A tab strip without a window for the unit tests: tabs, selection and a display area computed
// from fixed insets, and a way to act as the user clicking a tab.
#pragma once

#include <vector>

#include "mainwindow/tab_strip.h"

namespace pemka {

class FakeTabStrip final : public TabStrip {
 public:
  // Insets of the display area in pixels, as the system's control reports them for 96 dpi.
  int insetLeft = 2, insetTop = 21, insetRight = 2, insetBottom = 2;

  void SetPictureBox(formkit::Control& pictureBox) override;
  int TabsAdd(int index, const std::string& caption) override;
  int SelectedItem() override { return selected_ + 1; }
  void SetSelectedItem(int n) override;
  float ClientLeft() override;
  float ClientTop() override;
  float ClientWidth() override;
  float ClientHeight() override;

  // The user clicks tab n (1-based): BeforeClick, the change, then Click.
  void UserSelect(int n);

  std::vector<std::string> tabs;
  formkit::Control* box = nullptr;
  int createdStyle = -1;  // the style the system's control is created with, from CreationStyle()

 private:
  int selected_ = -1;
};

}  // namespace pemka
