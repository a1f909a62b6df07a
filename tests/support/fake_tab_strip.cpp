/*
 * Keeps the tab strip's state as plain fields. SetPictureBox must come first, since TabsAdd
 * refuses tabs and the client-area getters return 0 until a box is set. The client area is the
 * box's bounds less the pixel insets, times 15: a box at x=10 gives ClientLeft (10+2)*15 = 180.
 * The selection is held 0-based in selected_, while the public methods count tabs from 1.
 */
#include "support/fake_tab_strip.h"

namespace pemka {

void FakeTabStrip::SetPictureBox(formkit::Control& pictureBox) {
  box = &pictureBox;
  pictureBox.SetBorder(false);
  // A new box also drops every tab and the selection.
  createdStyle = static_cast<int>(CreationStyle());
  tabs.clear();
  selected_ = -1;
}

int FakeTabStrip::TabsAdd(int index, const std::string& caption) {
  if (!box) return -1;
  if (index < 0) return -1;
  // An index past the end appends: with 2 tabs, TabsAdd(5, ...) inserts at 2 and returns 2. The
  // first tab added becomes the selected one.
  if (index > static_cast<int>(tabs.size())) index = static_cast<int>(tabs.size());
  tabs.insert(tabs.begin() + index, caption);
  if (selected_ < 0) selected_ = 0;
  return index;
}

void FakeTabStrip::SetSelectedItem(int n) {
  // Out-of-range numbers are ignored, and neither BeforeClick nor Click fires here, unlike
  // UserSelect.
  if (n >= 1 && n <= static_cast<int>(tabs.size())) selected_ = n - 1;
}

float FakeTabStrip::ClientLeft() { return box ? (box->bounds().x + insetLeft) * 15.0f : 0; }
float FakeTabStrip::ClientTop() { return box ? (box->bounds().y + insetTop) * 15.0f : 0; }
float FakeTabStrip::ClientWidth() {
  return box ? (box->bounds().width - insetLeft - insetRight) * 15.0f : 0;
}
float FakeTabStrip::ClientHeight() {
  return box ? (box->bounds().height - insetTop - insetBottom) * 15.0f : 0;
}

void FakeTabStrip::UserSelect(int n) {
  if (n < 1 || n > static_cast<int>(tabs.size()) || n - 1 == selected_) return;
  bool cancel = false;
  // BeforeClick runs before the selection moves, so a handler reading SelectedItem still sees the
  // old tab.
  if (BeforeClick) BeforeClick(cancel);
  selected_ = n - 1;
  if (Click) Click();
}

}  // namespace pemka
