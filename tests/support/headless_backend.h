// The in-memory backend for unit tests: controls are models only, message boxes are answered
// from a script the test gives, and everything the windowing layer was asked to do is recorded.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "formkit/form.h"

namespace pemka::formkit {

struct RecordedNotice {
  std::string anchor;  // the control's name
  std::string title;
  std::string text;
  friend bool operator==(const RecordedNotice&, const RecordedNotice&) = default;
};

struct RecordedMessageBox {
  std::string text;
  std::string caption;
  std::uint32_t flags = 0;
  int answer = 0;
};

class HeadlessBackend final : public FormBackend, public ControlView {
 public:
  // Answers for the next message boxes, in order. A box without a scripted answer throws, so a
  // test never passes over a box it did not expect; MB_OK boxes answer IDOK by themselves.
  void ScriptAnswers(std::initializer_list<int> answers) {
    answers_.insert(answers_.end(), answers.begin(), answers.end());
  }
  // The entry of the next pop-up menu to choose (empty: close it without a choice).
  void ScriptMenuChoice(std::string entry) { menuChoices_.push_back(std::move(entry)); }

  std::vector<RecordedMessageBox> messageBoxes;
  std::vector<Pointer> pointers;  // every application-wide pointer change
  int doEventsCount = 0;
  Control* captured = nullptr;
  std::vector<std::string> menusShown;
  Control* focused = nullptr;

  // Attaches itself as the view of every control of the form, so focus requests land here.
  void Attach(Form& form);

  int ShowMessageBox(const std::string& text, std::uint32_t flags,
                     const std::string& caption) override;
  void SetAppPointer(Pointer p, int resourceId) override;
  void DoEvents() override { ++doEventsCount; }
  void PopupMenu(Form& form, Menu& menu) override;
  void SetCapture(Control& c) override { captured = &c; }
  void ReleaseCapture() override { captured = nullptr; }
  // A modal form "shows" by running onModal, which plays the user's part; it has closed when
  // onModal returns or when code closed it.
  void ShowModal(Form& form, Form* owner) override;
  void CloseForm(Form& form) override { closed.push_back(&form); }
  void ShowNotice(Form&, Control& anchor, const std::string& title,
                  const std::string& text) override {
    notices.push_back({anchor.name(), title, text});
  }
  std::vector<RecordedNotice> notices;
  std::function<void(Form& form)> onModal;
  std::vector<Form*> modalShown;
  std::vector<Form*> closed;

  void Changed(Control& control, Property property) override;

 private:
  std::deque<int> answers_;
  std::deque<std::string> menuChoices_;
};

}  // namespace pemka::formkit
