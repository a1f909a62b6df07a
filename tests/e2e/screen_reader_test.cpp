// A screen reader is another program: it asks the system for Pemka's controls' accessible
// objects from its own process, and Pemka loads the system's accessibility library only then.
#include <windows.h>
#include <oleacc.h>
#include <tlhelp32.h>

#include <string>

#include "dialogs/options_dialog.h"
#include "pemka_fixture.h"

namespace pemka::e2e {
namespace {

// Whether the process has loaded a DLL of this name (case as the system gives it, compared
// without case).
bool Loaded(DWORD pid, const wchar_t* dll) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, pid);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  MODULEENTRY32W module{sizeof module};
  bool found = false;
  for (BOOL more = Module32FirstW(snapshot, &module); more && !found;
       more = Module32NextW(snapshot, &module))
    found = lstrcmpiW(module.szModule, dll) == 0;
  CloseHandle(snapshot);
  return found;
}

struct Read {
  std::wstring name;
  LONG role = -1;
  LONG children = -1;
  std::wstring firstChild;
};

// What a screen reader reads of a window, from this process.
Read ReadAsScreenReader(HWND window) {
  Read r;
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                        __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&object))) ||
      !object)
    return r;
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR text = nullptr;
  if (SUCCEEDED(object->get_accName(self, &text)) && text) {
    r.name.assign(text, SysStringLen(text));
    SysFreeString(text);
  }
  VARIANT role{};
  if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4) r.role = role.lVal;
  object->get_accChildCount(&r.children);
  VARIANT first = self;
  first.lVal = 1;
  text = nullptr;
  if (r.children > 0 && SUCCEEDED(object->get_accName(first, &text)) && text) {
    r.firstChild.assign(text, SysStringLen(text));
    SysFreeString(text);
  }
  object->Release();
  return r;
}

class ScreenReaderTest : public PemkaTest {
 protected:
  void SetUp() override {
    PemkaTest::SetUp();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  }
  void TearDown() override { CoUninitialize(); }
};

TEST_F(ScreenReaderTest, AnotherProcessReadsNamesRolesAndRowsAndOnlyThenIsOleaccLoaded) {
  StartTargets();
  HWND target = Open("resizable at 60 60 300 200", "読み上げられる窓");
  ASSERT_NE(StartPemka(ListTabSettings()), nullptr);
  ASSERT_GE(main_->WaitForListed(target), 0);
  EXPECT_FALSE(Loaded(pemka_->Pid(), L"oleacc.dll")) << "loaded at start-up";

  struct Case {
    const char* control;
    const wchar_t* name;
    LONG role;
  } const cases[] = {
      {"txtWidth", L"幅", ROLE_SYSTEM_TEXT},
      {"cmdExec", L"実行(E)", ROLE_SYSTEM_PUSHBUTTON},
      {"chkAlwaysTop", L"ウィンドウを常に前面に表示(H)", ROLE_SYSTEM_CHECKBUTTON},
      {"fra(2)", L"数値指定(N)", ROLE_SYSTEM_GROUPING},
      {"imgIcon", L"アプリケーションについて", ROLE_SYSTEM_LINK},
      {"lstWindows", L"ウィンドウ一覧", ROLE_SYSTEM_LIST},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    Read r = ReadAsScreenReader(main_->Control(c.control));
    EXPECT_EQ(r.name, c.name);
    EXPECT_EQ(r.role, c.role);
  }
  // The list's rows and the tab control's tabs are items with their texts.
  Read list = ReadAsScreenReader(main_->Control("lstWindows"));
  EXPECT_EQ(list.children, static_cast<LONG>(main_->Rows("lstWindows").size()));
  Read tabs = ReadAsScreenReader(main_->TabControl());
  EXPECT_EQ(tabs.role, ROLE_SYSTEM_PAGETABLIST);
  EXPECT_EQ(tabs.children, 2);
  EXPECT_EQ(tabs.firstChild, L"ウィンドウをドラッグ＆ドロップで指定");
  EXPECT_TRUE(Loaded(pemka_->Pid(), L"oleacc.dll"));
  EXPECT_TRUE(pemka_->Running());
}

}  // namespace
}  // namespace pemka::e2e
