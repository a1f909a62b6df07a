// The session leaves nothing behind: a Pemka left running would take over the next test's
// start (it is the single instance), and a leftover copy would hand it old settings.
#include <gtest/gtest.h>

#include "driver/desktop.h"
#include "driver/files.h"
#include "driver/session.h"
#include "e2e_config.h"

namespace pemka::e2e {
namespace {

// Checks that a PemkaSession cleans up when it is destroyed. Inside a scope it copies the release
// folder, starts Pemka and waits for its main window; once the scope ends, the process must
// already have exited and the copied folder must be gone. Two smaller checks follow: a missing
// release folder gives a session that starts nothing, and IniValue matches sections and keys
// without case, trims spaces and looks only inside the named section.
TEST(PemkaSessionTest, EndsItsProcessesAndRemovesItsCopy) {
  HANDLE process = nullptr;
  std::wstring folder;
  {
    PemkaSession session(Config().pemkaDir);
    ASSERT_TRUE(session.Ready()) << session.Error();
    folder = session.Folder();
    EXPECT_TRUE(FileExists(session.ExePath()));
    EXPECT_TRUE(FileExists(JoinPath(folder, L"README.TXT")));
    EXPECT_FALSE(FileExists(session.OptionIniPath()));
    ChildProcess* pemka = session.Start();
    ASSERT_NE(pemka, nullptr) << session.Error();
    ASSERT_NE(session.WaitForMainWindow(*pemka), nullptr);
    // The handle is opened while Pemka still runs, so the test can still wait on the process after
    // the session has ended it.
    process = OpenProcess(SYNCHRONIZE, FALSE, pemka->Pid());
    ASSERT_NE(process, nullptr);
  }
  // A zero timeout means the process must already have ended by the time the session's destructor
  // returned.
  EXPECT_EQ(WaitForSingleObject(process, 0), WAIT_OBJECT_0) << "Pemka outlived its session";
  CloseHandle(process);
  EXPECT_EQ(GetFileAttributesW(folder.c_str()), INVALID_FILE_ATTRIBUTES)
      << "the copy is still there: " << Narrow(folder);
}

TEST(PemkaSessionTest, ReportsAMissingReleaseFolder) {
  PemkaSession session(L"Z:\\nonexistent\\pemka-release");
  EXPECT_FALSE(session.Ready());
  EXPECT_EQ(session.Start(), nullptr);
}

TEST(IniValueTest, FindsKeysInTheirOwnSectionOnly) {
  const std::string text =
      "[A]\r\nKEY=1\r\n [ b ] \r\nkey = 2 \r\nOTHER=x=y\r\n[C]\r\n;KEY=3\r\nEMPTY=\r\n";
  struct Case {
    const char* section;
    const char* key;
    std::optional<std::string> value;
  };
  // "x=y" shows the value is everything after the first '='. "EMPTY=" gives an empty string, not
  // nullopt. The line ";KEY=3" does not count as KEY, and OTHER under A is absent because it sits
  // under b.
  const Case cases[] = {
      {"A", "KEY", "1"},
      {"B", "KEY", "2"},
      {"b", "Other", "x=y"},
      {"C", "KEY", std::nullopt},
      {"C", "EMPTY", ""},
      {"D", "KEY", std::nullopt},
      {"A", "OTHER", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IniValue(text, c.section, c.key), c.value) << "[" << c.section << "] " << c.key;
  }
}

}  // namespace
}  // namespace pemka::e2e
