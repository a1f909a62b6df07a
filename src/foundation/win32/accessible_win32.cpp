/*
 * Answers a screen reader's WM_GETOBJECT request for a window's client area with a COM IAccessible
 * object. That object asks the window itself for its accessible facts, and for list box rows or
 * tabs it reads the items from the control. For each question, the object sends the window a
 * registered message that carries a pointer to an AccessibleFacts. The window procedure recognises
 * that message through AnswerFromFacts and copies its facts in. Anything the facts do not cover is
 * passed to the system's standard accessible object for the same window. The needed system
 * functions are looked up once, on first use.
 */
#include "foundation/win32/accessible_win32.h"

#include <commctrl.h>
#include <oleacc.h>

#include "foundation/win32/system_function.h"

namespace pemka::win32 {

namespace {

// The system functions this needs, found at the first question.
struct AccessibilityLibrary {
  // Each pointer stays null when its function cannot be found. ready then stays false, and
  // AnswerAccessibleObject refuses to answer.
  decltype(Late<kCreateStdAccessibleObject>()) createStandard = nullptr;
  decltype(Late<kLresultFromObject>()) lresultFromObject = nullptr;
  decltype(Late<kSysAllocStringLen>()) allocString = nullptr;
  bool ready = false;
};

const AccessibilityLibrary& Library() {
  // Thanks to the function-local static, the lambda runs once per process, on the thread of the
  // first call. Later calls reuse its result without initialising COM again.
  static const AccessibilityLibrary library = [] {
    AccessibilityLibrary l;
    l.createStandard = Late<kCreateStdAccessibleObject>();
    l.lresultFromObject = Late<kLresultFromObject>();
    l.allocString = Late<kSysAllocStringLen>();
    auto initialize = Late<kCoInitializeEx>();
    // The COM initialisation function is needed only here, so it is checked but not kept.
    l.ready = l.createStandard && l.lresultFromObject && l.allocString && initialize;
    // The object is handed to the screen reader through COM: the thread joins a single-threaded
    // apartment (the screen reader's calls then arrive through this thread's messages), once;
    // a thread that is in one already keeps it.
    if (l.ready) initialize(nullptr, COINIT_APARTMENTTHREADED);
    return l;
  }();
  return library;
}

// Empty text gives S_FALSE and a null string, which callers read as no text. get_accValue turns
// that case into an empty string.
HRESULT Text(const std::wstring& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (text.empty()) return S_FALSE;
  *out = Library().allocString(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

// Only a VT_I4 holding CHILDID_SELF names the object itself. Any other variant is treated as a
// child.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

void SetLong(VARIANT* v, LONG value) {
  v->vt = VT_I4;
  v->lVal = value;
}

// The facts an object is waiting for, while it waits: the message goes straight to the
// window's procedure (the window is this thread's), so nothing else runs meanwhile.
AccessibleFacts* asked = nullptr;

// The outer pointer is saved and restored, so a nested question asked while the window answers
// does not leave asked pointing at a finished struct. A window that ignores the message returns 0,
// so told is false and the caller answers E_FAIL.
bool Facts(HWND window, AccessibleFacts& facts) {
  if (!IsWindow(window)) return false;
  AccessibleFacts* outer = asked;
  asked = &facts;
  const bool told =
      SendMessageW(window, AccessibleFactsMessage(), 0, reinterpret_cast<LPARAM>(&facts)) != 0;
  asked = outer;
  return told;
}

// The items of a window, read from it at each question.
struct Items {
  HWND window;
  AccessibleItems kind;

  LONG Count() const {
    switch (kind) {
      case AccessibleItems::ListBoxRows: {
        // A negative answer, such as the list box's LB_ERR, counts as no items.
        LRESULT n = SendMessageW(window, LB_GETCOUNT, 0, 0);
        return n > 0 ? static_cast<LONG>(n) : 0;
      }
      case AccessibleItems::Tabs: {
        LRESULT n = SendMessageW(window, TCM_GETITEMCOUNT, 0, 0);
        return n > 0 ? static_cast<LONG>(n) : 0;
      }
      case AccessibleItems::None:
        break;
    }
    return 0;
  }
  // Child ids 1..Count() are the items.
  bool Holds(const VARIANT& child) const {
    // Count is asked anew each time, so an id from before the control shrank is refused rather
    // than read past the end.
    return kind != AccessibleItems::None && child.vt == VT_I4 && child.lVal >= 1 &&
           child.lVal <= Count();
  }
  std::wstring TextOf(LONG id) const {
    // Child ids start at 1 because 0 is CHILDID_SELF, so id 3 is index 2.
    const WPARAM index = static_cast<WPARAM>(id - 1);
    if (kind == AccessibleItems::ListBoxRows) {
      LRESULT n = SendMessageW(window, LB_GETTEXTLEN, index, 0);
      if (n <= 0) return {};
      // The buffer is one longer than the length, to hold the terminating null the list box
      // writes. It is then cut to the length LB_GETTEXT reports, or to nothing when LB_GETTEXT
      // answers LB_ERR.
      std::wstring text(static_cast<size_t>(n) + 1, L'\0');
      n = SendMessageW(window, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
      text.resize(n > 0 ? static_cast<size_t>(n) : 0);
      return text;
    }
    // A tab caption comes back as at most 259 characters plus the terminating null.
    wchar_t buffer[260] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = 260;
    if (!SendMessageW(window, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item))) return {};
    // The control may hand back its own buffer instead of filling ours.
    return item.pszText ? std::wstring(item.pszText) : std::wstring();
  }
  // The item's rectangle on the screen.
  bool Place(LONG id, RECT& r) const {
    const WPARAM index = static_cast<WPARAM>(id - 1);
    const UINT msg = kind == AccessibleItems::ListBoxRows ? LB_GETITEMRECT : TCM_GETITEMRECT;
    // LB_ERR (-1) or FALSE (0) means failure, hence the <= 0 test.
    if (SendMessageW(window, msg, index, reinterpret_cast<LPARAM>(&r)) <= 0) return false;
    // Mapping both corners (a count of 2) turns client coordinates into screen coordinates, which
    // accLocation and accHitTest work in.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return true;
  }
  LONG Selected() const {
    const UINT msg = kind == AccessibleItems::ListBoxRows ? LB_GETCURSEL : TCM_GETCURSEL;
    LRESULT i = SendMessageW(window, msg, 0, 0);
    // -1, meaning nothing selected, gives 0, which get_accSelection reports as no selection. Row 0
    // gives child id 1.
    return i >= 0 ? static_cast<LONG>(i) + 1 : 0;
  }
  // The item the keyboard is on (the list's caret, the tab with the focus).
  LONG Focused() const {
    const UINT msg = kind == AccessibleItems::ListBoxRows ? LB_GETCARETINDEX : TCM_GETCURFOCUS;
    LRESULT i = SendMessageW(window, msg, 0, 0);
    // The answer is also bounded by Count, so an index beyond the items yields 0 rather than an id
    // that Holds would refuse.
    return i >= 0 && i < Count() ? static_cast<LONG>(i) + 1 : 0;
  }
  LONG StateOf(LONG id) const {
    // Every item is selectable and focusable. The focused bit is added only while the control
    // itself holds the keyboard focus.
    LONG state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
    if (Selected() == id) state |= STATE_SYSTEM_SELECTED;
    if (GetFocus() == window && Focused() == id) state |= STATE_SYSTEM_FOCUSED;
    RECT r{}, client{}, shown{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    // An item whose rectangle cannot be read, or lies wholly outside the visible client area, is
    // reported both invisible and offscreen. A row scrolled out of view is one example.
    if (!Place(id, r) || !IntersectRect(&shown, &r, &client))
      state |= STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
    return state;
  }
  LONG Role() const {
    return kind == AccessibleItems::ListBoxRows ? ROLE_SYSTEM_LISTITEM : ROLE_SYSTEM_PAGETAB;
  }
};

// The window's object: the facts first, then the system's own object for the window.
class AccessibleObject final : public IAccessible, public IOleWindow {
 public:
  // Takes over the caller's reference to standard, which may be null. Every fallback then returns
  // an error code instead of asking it.
  AccessibleObject(HWND window, IAccessible* standard) : window_(window), standard_(standard) {}
  AccessibleObject(const AccessibleObject&) = delete;
  AccessibleObject& operator=(const AccessibleObject&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    // IUnknown, IDispatch and IAccessible all return the same IAccessible base pointer, so the
    // IUnknown pointer is identical on every query, as COM identity requires.
    if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) ||
        riid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
    } else if (riid == __uuidof(IOleWindow)) {
      *out = static_cast<IOleWindow*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  // The count is a plain LONG, not an interlocked one, so it relies on all calls arriving on the
  // apartment thread that Library joins.
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = --references_;
    // The last release deletes the object, and the destructor then releases the standard object.
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch: the interface's methods are called directly; there is no type information.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    // Methods that do not use the facts still check the window, so a destroyed window gets E_FAIL
    // instead of reaching the standard object.
    if (!IsWindow(window_)) return E_FAIL;
    return standard_ ? standard_->get_accParent(parent) : E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    AccessibleFacts f;
    if (!count) return E_POINTER;
    if (!Facts(window_, f)) return E_FAIL;
    // A window with items reports only their count, and the standard object's child count is not
    // asked.
    if (f.items != AccessibleItems::None) {
      *count = Items{window_, f.items}.Count();
      return S_OK;
    }
    return standard_ ? standard_->get_accChildCount(count) : E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    AccessibleFacts f;
    if (!out) return E_POINTER;
    if (!Facts(window_, f)) return E_FAIL;
    // Holds is false when the kind is None, so a window without items sends every child question
    // to the standard object.
    if (Items{window_, f.items}.Holds(child)) {
      // The items are simple elements of this object, not objects of their own.
      *out = nullptr;
      return S_FALSE;
    }
    return standard_ ? standard_->get_accChild(child, out) : E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    AccessibleFacts f;
    if (!Facts(window_, f)) return E_FAIL;
    // The object's own name always comes from the facts. An empty name gives S_FALSE rather than
    // the standard object's name.
    if (IsSelf(child)) return Text(f.name, name);
    const Items items{window_, f.items};
    if (items.Holds(child)) return Text(items.TextOf(child.lVal), name);
    return standard_ ? standard_->get_accName(child, name) : E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    AccessibleFacts f;
    if (!Facts(window_, f)) return E_FAIL;
    // Only hasValue decides. When it is false, the standard object's value is used.
    if (IsSelf(child) && f.hasValue) {
      HRESULT hr = Text(f.value, value);
      // An empty value is still a value.
      if (hr == S_FALSE) {
        *value = Library().allocString(L"", 0);
        hr = *value ? S_OK : E_OUTOFMEMORY;
      }
      return hr;
    }
    return standard_ ? standard_->get_accValue(child, value) : E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    AccessibleFacts f;
    if (!Facts(window_, f)) return E_FAIL;
    // An empty description in the facts leaves the standard object's description in place.
    if (IsSelf(child) && !f.description.empty()) return Text(f.description, description);
    return standard_ ? standard_->get_accDescription(child, description) : E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    AccessibleFacts f;
    if (!role) return E_POINTER;
    if (!Facts(window_, f)) return E_FAIL;
    const Items items{window_, f.items};
    // A role of 0 in the facts means none was given, so the standard object's role answers
    // instead.
    if (IsSelf(child) && f.role) {
      SetLong(role, f.role);
      return S_OK;
    }
    if (items.Holds(child)) {
      SetLong(role, items.Role());
      return S_OK;
    }
    return standard_ ? standard_->get_accRole(child, role) : E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    AccessibleFacts f;
    if (!state) return E_POINTER;
    if (!Facts(window_, f)) return E_FAIL;
    const Items items{window_, f.items};
    if (items.Holds(child)) {
      SetLong(state, items.StateOf(child.lVal));
      return S_OK;
    }
    if (!IsSelf(child)) return standard_ ? standard_->get_accState(child, state) : E_INVALIDARG;
    // What every window tells of itself, whatever the system's object knows.
    LONG bits = f.state;
    const bool enabled = IsWindowEnabled(window_);
    if (!enabled) bits |= STATE_SYSTEM_UNAVAILABLE;
    if (!IsWindowVisible(window_)) bits |= STATE_SYSTEM_INVISIBLE;
    if (enabled && (GetWindowLongW(window_, GWL_STYLE) & WS_TABSTOP))
      bits |= STATE_SYSTEM_FOCUSABLE;
    if (GetFocus() == window_) bits |= STATE_SYSTEM_FOCUSED;
    VARIANT system{};
    // A failing or non-VT_I4 answer from the system adds nothing.
    if (standard_ && SUCCEEDED(standard_->get_accState(child, &system)) && system.vt == VT_I4)
      bits |= system.lVal;
    SetLong(state, bits);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    if (!IsWindow(window_)) return E_FAIL;
    return standard_ ? standard_->get_accHelp(child, help) : E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    if (!IsWindow(window_)) return E_FAIL;
    return standard_ ? standard_->get_accHelpTopic(file, child, topic) : E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    AccessibleFacts f;
    if (!Facts(window_, f)) return E_FAIL;
    if (IsSelf(child) && !f.keyboardShortcut.empty()) return Text(f.keyboardShortcut, shortcut);
    return standard_ ? standard_->get_accKeyboardShortcut(child, shortcut) : E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    AccessibleFacts f;
    if (!focus) return E_POINTER;
    if (!Facts(window_, f)) return E_FAIL;
    if (f.items != AccessibleItems::None) {
      // Without the keyboard focus, VT_EMPTY with S_FALSE says nothing here has it. With the focus
      // but no focused item, Focused gives 0, which is CHILDID_SELF and names the control itself.
      if (GetFocus() != window_) {
        focus->vt = VT_EMPTY;
        return S_FALSE;
      }
      SetLong(focus, Items{window_, f.items}.Focused());
      return S_OK;
    }
    return standard_ ? standard_->get_accFocus(focus) : E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    AccessibleFacts f;
    if (!selection) return E_POINTER;
    if (!Facts(window_, f)) return E_FAIL;
    if (f.items != AccessibleItems::None) {
      // No selection gives VT_EMPTY with S_FALSE. Otherwise the selected item's child id is
      // returned.
      const LONG selected = Items{window_, f.items}.Selected();
      if (!selected) {
        selection->vt = VT_EMPTY;
        return S_FALSE;
      }
      SetLong(selection, selected);
      return S_OK;
    }
    return standard_ ? standard_->get_accSelection(selection) : E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    AccessibleFacts f;
    if (!Facts(window_, f)) return E_FAIL;
    if (IsSelf(child) && !f.defaultAction.empty()) return Text(f.defaultAction, action);
    return standard_ ? standard_->get_accDefaultAction(child, action) : E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    if (!IsWindow(window_)) return E_FAIL;
    return standard_ ? standard_->accSelect(flags, child) : E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    AccessibleFacts f;
    if (!left || !top || !width || !height) return E_POINTER;
    if (!Facts(window_, f)) return E_FAIL;
    const Items items{window_, f.items};
    RECT r{};
    if (items.Holds(child)) {
      // An item whose rectangle cannot be read gives S_FALSE and leaves the outputs untouched.
      if (!items.Place(child.lVal, r)) return S_FALSE;
    } else if (IsSelf(child)) {
      // The object itself reports its whole window rectangle, frame included, in screen
      // coordinates.
      GetWindowRect(window_, &r);
    } else {
      return standard_ ? standard_->accLocation(left, top, width, height, child) : E_INVALIDARG;
    }
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    if (!IsWindow(window_)) return E_FAIL;
    return standard_ ? standard_->accNavigate(direction, start, end) : E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* at) override {
    AccessibleFacts f;
    if (!at) return E_POINTER;
    if (!Facts(window_, f)) return E_FAIL;
    const Items items{window_, f.items};
    const POINT pt{x, y};
    // Items are tested in id order, so where rectangles overlap the lowest id wins. A point on no
    // item goes to the standard object. PtInRect leaves out each rectangle's right and bottom
    // edges.
    for (LONG id = 1, n = items.Count(); id <= n; ++id) {
      RECT r{};
      if (items.Place(id, r) && PtInRect(&r, pt)) {
        SetLong(at, id);
        return S_OK;
      }
    }
    return standard_ ? standard_->accHitTest(x, y, at) : E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    AccessibleFacts f;
    if (!Facts(window_, f)) return E_FAIL;
    // Only the object itself, with a default action named in its facts, posts the click. Every
    // other child goes to the standard object.
    if (IsSelf(child) && !f.defaultAction.empty()) {
      // Posted: what the click does (a dialog) must not run inside the screen reader's call.
      return PostMessageW(window_, AccessibleClickMessage(), 0, 0) ? S_OK : E_FAIL;
    }
    return standard_ ? standard_->accDoDefaultAction(child) : E_NOTIMPL;
  }
  // Names and values cannot be set through this object.
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

  // IOleWindow: the window this object stands for.
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    if (!window) return E_POINTER;
    *window = window_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

 private:
  // The destructor is private, so the object can end only through Release.
  ~AccessibleObject() {
    if (standard_) standard_->Release();
  }

  // The count starts at one for the creator's reference, which AnswerAccessibleObject drops once
  // LresultFromObject has taken its own.
  LONG references_ = 1;
  HWND window_;
  IAccessible* standard_;
};

}  // namespace

UINT AccessibleFactsMessage() {
  // The name gives the same number in every process of the session, and the static registers it
  // only once. Registered numbers lie at 0xC000 and above.
  static const UINT message = RegisterWindowMessageW(L"Pemka.AccessibleFacts");
  return message;
}

AccessibleFacts* AskedFacts(LPARAM lParam) {
  // The pointer is accepted only when it is the one Facts is waiting on, so a facts message from
  // any other sender, with any other lParam, is not written through.
  return lParam && reinterpret_cast<AccessibleFacts*>(lParam) == asked ? asked : nullptr;
}

UINT AccessibleClickMessage() {
  // The click is registered under a name of its own, so it can never be confused with the facts
  // message.
  static const UINT message = RegisterWindowMessageW(L"Pemka.AccessibleClick");
  return message;
}

LRESULT AnswerAccessibleObject(HWND window, WPARAM wParam, LPARAM lParam) {
  // The object's id travels as a DWORD; a 64-bit lParam may carry it sign-extended or not.
  if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT)) return 0;
  const AccessibilityLibrary& library = Library();
  AccessibleFacts facts;
  // Facts is asked first, so a window that does not answer the facts message keeps the system's
  // default object rather than getting one that fails every call.
  if (!library.ready || !Facts(window, facts)) return 0;
  IAccessible* standard = nullptr;
  // When the standard object cannot be created, the object works from the facts alone.
  if (FAILED(library.createStandard(window, OBJID_CLIENT, __uuidof(IAccessible),
                                    reinterpret_cast<void**>(&standard))))
    standard = nullptr;
  auto* object = new AccessibleObject(window, standard);
  LRESULT answer =
      library.lresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object));
  // If LresultFromObject failed, this release deletes the object at once.
  object->Release();
  // A failure leaves the question to the system, which answers with its own object.
  return answer > 0 ? answer : 0;
}

bool AnswerFromFacts(HWND window, UINT msg, WPARAM wParam, LPARAM lParam,
                     const AccessibleFacts& facts, LRESULT& result) {
  // A zero answer returns false, so WM_GETOBJECT is not counted as handled and goes on to the
  // default handling.
  if (msg == WM_GETOBJECT) {
    result = AnswerAccessibleObject(window, wParam, lParam);
    return result != 0;
  }
  // Registered messages start at 0xC000, so lower numbers skip the registration lookup.
  if (msg < 0xC000 || msg != AccessibleFactsMessage()) return false;
  AccessibleFacts* out = AskedFacts(lParam);
  if (!out) return false;
  *out = facts;
  result = 1;
  return true;
}

}  // namespace pemka::win32
