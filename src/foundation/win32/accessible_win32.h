// What the program's windows tell a screen reader. The system's accessibility library (oleacc)
// makes an object for each window that reads its class and its text; for the program's own
// controls that is too little (a picture has no text, a text box's label may not be where the
// system looks, the system of the moment may not know a list's rows or a tab control's tabs).
// A window answers WM_GETOBJECT with AnswerAccessibleObject: an object that answers name, role,
// state, value, description, shortcut and the items (rows, tabs) from the window's own facts,
// asked anew at every question, and leaves everything else to the system's object for the
// window.
//
// oleacc is loaded from the system folder at the first question, never at start-up: a run
// without a screen reader never loads it.
#pragma once

#include <windows.h>

#include <string>

namespace pemka::win32 {

// The items a control holds, for a screen reader: the rows of a list box or the tabs of a tab
// control, each with its text, place and whether it is chosen.
enum class AccessibleItems { None, ListBoxRows, Tabs };

struct AccessibleFacts {
  std::wstring name;
  long role = 0;   // ROLE_SYSTEM_*; 0 leaves it to the system
  long state = 0;  // STATE_SYSTEM_* bits, added to what the system reports
  bool hasValue = false;
  std::wstring value;
  std::wstring description;       // what the tooltip says
  std::wstring keyboardShortcut;  // "Alt+N"
  // Its default action ("クリック") clicks it: AccessibleClickMessage() is posted to the window.
  std::wstring defaultAction;
  AccessibleItems items = AccessibleItems::None;
};

// Sent by the object to its window, with lParam an AccessibleFacts* to fill; the window answers
// nonzero when it filled them. The window takes lParam through AskedFacts, which gives the
// facts only while the object waits for them: a message of that number from another thread or
// process (with a pointer of its own) gets nullptr.
UINT AccessibleFactsMessage();
AccessibleFacts* AskedFacts(LPARAM lParam);
// Posted to a window to run its click, as a user's click would.
UINT AccessibleClickMessage();

// The answer to WM_GETOBJECT: for the client object (OBJID_CLIENT), an object that answers
// from the facts the window gives for AccessibleFactsMessage(); 0 (the system answers as it
// would) for any other object, or when the system's accessibility library cannot be loaded.
LRESULT AnswerAccessibleObject(HWND window, WPARAM wParam, LPARAM lParam);

// For a window the program does not make itself (the system's tab control), in its subclass's
// procedure: WM_GETOBJECT and the object's questions answered from fixed facts (the state and
// the items are read from the window at each question). True when the message was one of them,
// with its result.
bool AnswerFromFacts(HWND window, UINT msg, WPARAM wParam, LPARAM lParam,
                     const AccessibleFacts& facts, LRESULT& result);

}  // namespace pemka::win32
