/*
 * Plays the windowing layer's part for tests. Message boxes and pop-up menus take their answers
 * from the scripted queues, one per call. A modal form has its controls attached before the test's
 * onModal callback runs. Focus changes that controls report are passed on to the control losing
 * focus and the one gaining it. Each request is appended to the public record vectors for later
 * assertions.
 */
#include "support/headless_backend.h"

#include <stdexcept>

namespace pemka::formkit {

void HeadlessBackend::Attach(Form& form) {
  for (auto& c : form.controls()) c->AttachView(this);
}

int HeadlessBackend::ShowMessageBox(const std::string& text, std::uint32_t flags,
                                    const std::string& caption) {
  int answer;
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  } else if ((flags & 0xF) == 0) {
    answer = 1;  // IDOK
  } else {
    throw std::logic_error("unexpected message box: " + text);
  }
  // Recorded only once answered, so a box that throws leaves no entry.
  messageBoxes.push_back({text, caption, flags, answer});
  return answer;
}

void HeadlessBackend::SetAppPointer(Pointer p, int) { pointers.push_back(p); }

void HeadlessBackend::PopupMenu(Form&, Menu& menu) {
  menusShown.push_back(menu.name);
  if (menuChoices_.empty()) return;
  std::string choice = menuChoices_.front();
  menuChoices_.pop_front();
  // A choice naming no entry, or an entry without a handler, is still used up and does nothing.
  if (auto* e = menu.Find(choice); e && e->onClick) e->onClick();
}

void HeadlessBackend::ShowModal(Form& form, Form*) {
  Attach(form);
  modalShown.push_back(&form);
  if (onModal) onModal(form);
}

void HeadlessBackend::Changed(Control& control, Property property) {
  if (property != Property::Focus) return;
  // Only focus changes matter here. The old control hears of its loss before the new one hears of
  // its gain, and refocusing the same control repeats only the gain.
  if (focused && focused != &control) focused->UserFocusChanged(false);
  focused = &control;
  control.UserFocusChanged(true);
}

}  // namespace pemka::formkit
