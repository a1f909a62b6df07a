// option.ini as users and their systems leave it: random bytes, UTF-16 with a byte order mark,
// 5 MB, a read-only file, a read-only folder, and Pemka in a folder with a Japanese name or with
// a character outside code page 932. In every case Pemka starts (with defaults, or with what it
// can read), says nothing about the file, answers, closes, and leaves a file it does not
// understand, or cannot write, exactly as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "driver/desktop.h"
#include "driver/files.h"
#include "driver/ini_text.h"
#include "driver/main_window.h"
#include "driver/session.h"
#include "driver/unix_process.h"
#include "e2e_config.h"

namespace pemka::e2e {
namespace {

// The settings of a typed 640 × 480 on the list tab, in code page 932 with CR LF.
std::string ReadableSettings() {
  return "[APP]\r\nSELECT=2\r\nOPTION=0\r\nWIDTH=640\r\nHEIGHT=480\r\n"
         "[EXCLAMATIONDIALOG]\r\nCOMPULSION=1\r\nALWAYSTOP=1\r\nTRANCEPARENT=1\r\n"
         "[AUTORELOAD]\r\nRELOADSECOND=1\r\n[BORDER]\r\nBORDER_WIDTH=2\r\nBORDER_COLOR=255\r\n";
}

std::string RandomBytes(size_t n) {
  std::mt19937 random(20261213);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  // Not by chance a byte order mark.
  bytes[0] = '\x01';
  return bytes;
}

std::string Utf16WithMark(const std::string& utf8) {
  std::wstring wide = Widen(utf8);
  std::string bytes = "\xFF\xFE";
  for (wchar_t c : wide) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>((c >> 8) & 0xFF);
  }
  return bytes;
}

// About 5 MB: the readable settings, then a long section of the user's own notes.
std::string FiveMegabytes() {
  std::string text = ReadableSettings() + Utf8ToCp932("[メモ]\r\n");
  char line[96];
  for (int i = 0; text.size() < 5 * 1024 * 1024; ++i) {
    std::snprintf(line, sizeof line, "NOTE%06d=%s\r\n", i,
                  Utf8ToCp932("長い設定ファイルの一行です。0123456789").c_str());
    text += line;
  }
  return text;
}

struct AbuseCase {
  const char* name;
  const wchar_t* subfolder;              // Pemka's folder inside the temporary one
  std::function<std::string()> content;  // nullptr: no option.ini
  bool readOnlyFile;
  bool readOnlyFolder;
  const char* width;  // txtWidth once started, nullptr: not checked
  bool unchanged;     // the file must keep every byte
  bool saved;         // Pemka's own keys are in the file after closing
};

void PrintTo(const AbuseCase& c, std::ostream* os) { *os << c.name; }

const AbuseCase kCases[] = {
    {"RandomBytes", L"", [] { return RandomBytes(4096); }, false, false, nullptr, true, false},
    {"Utf16WithByteOrderMark", L"", [] { return Utf16WithMark(ReadableSettings()); }, false, false,
     "640", false, true},
    {"FiveMegabytes", L"", FiveMegabytes, false, false, "640", false, true},
    {"ReadOnlyFile", L"", ReadableSettings, true, false, "640", true, false},
    {"ReadOnlyFolder", L"", nullptr, false, true, nullptr, true, false},
    {"JapaneseFolder", L"設定テスト用フォルダ", ReadableSettings, false, false, "640", false, true},
    {"FolderOutsideCodePage932", L"설정 폴더 ✓", ReadableSettings, false, false, "640", false,
     true},
};

class OptionIniAbuseTest : public testing::TestWithParam<AbuseCase> {
 protected:
  void TearDown() override {
    // The folder and file writable again, so that the session can remove them.
    if (!lockedUnix_.empty()) {
      RunUnixShell("chattr -i '" + lockedUnix_ + "' 2>/dev/null; chmod u+w '" + lockedUnix_ + "'",
                   [&] {
                     if (!lockedIsFile_) return Writable(lockedWindows_);
                     HANDLE h = CreateFileW(lockedWindows_.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                            nullptr, OPEN_EXISTING, 0, nullptr);
                     if (h == INVALID_HANDLE_VALUE) return false;
                     CloseHandle(h);
                     return true;
                   });
    }
    if (session_) {
      SetFileAttributesW(session_->OptionIniPath().c_str(), FILE_ATTRIBUTE_NORMAL);
      if (pemka_) pemka_->Kill();
    }
  }

  // True when a new file can be made in the folder (the file is removed again).
  static bool Writable(const std::wstring& folder) {
    std::wstring probe = JoinPath(folder, L"write-probe.tmp");
    HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
  }

  // Makes the path refuse writes even to root (Wine ignores the read-only attribute of a
  // folder, and root passes the Unix mode bits).
  bool Lock(const std::wstring& path, bool isFile, const std::function<bool()>& locked) {
    lockedWindows_ = path;
    lockedIsFile_ = isFile;
    lockedUnix_ = UnixPathOf(path);
    if (lockedUnix_.empty()) return false;
    return RunUnixShell(
        "chmod a-w '" + lockedUnix_ + "'; chattr +i '" + lockedUnix_ + "' 2>/dev/null; true",
        locked);
  }

  std::optional<PemkaSession> session_;
  ChildProcess* pemka_ = nullptr;
  std::wstring lockedWindows_;
  std::string lockedUnix_;
  bool lockedIsFile_ = false;
};

TEST_P(OptionIniAbuseTest, StartsAnswersClosesAndNeverDamagesTheFile) {
  const AbuseCase& c = GetParam();
  if (c.readOnlyFolder && UnixPathOf(L"C:\\").empty()) {
    GTEST_SKIP() << "not under Wine: the folder is made read-only from the Unix side";
  }
  session_.emplace(Config().pemkaDir, c.subfolder);
  ASSERT_TRUE(session_->Ready()) << session_->Error();
  const std::wstring ini = session_->OptionIniPath();
  std::string original;
  if (c.content) {
    original = c.content();
    ASSERT_TRUE(session_->PrepareOptionIni(original));
  }
  if (c.readOnlyFile) {
    ASSERT_TRUE(SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_READONLY));
    // Root may still write a file without write permission: it is made immutable too.
    Lock(ini, true, [&] {
      HANDLE h = CreateFileW(ini.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                             nullptr);
      if (h == INVALID_HANDLE_VALUE) return true;
      CloseHandle(h);
      return false;
    });
  }
  if (c.readOnlyFolder) {
    ASSERT_TRUE(Lock(session_->Folder(), false, [&] { return !Writable(session_->Folder()); }))
        << "the folder " << Narrow(session_->Folder()) << " cannot be made read-only";
  }

  auto start = std::chrono::steady_clock::now();
  pemka_ = session_->Start();
  ASSERT_NE(pemka_, nullptr) << session_->Error();
  HWND hwnd = session_->WaitForMainWindow(*pemka_);
  ASSERT_NE(hwnd, nullptr) << "no main window (Pemka "
                           << (pemka_->Running() ? "still runs" : "ended") << ")";
  auto shown = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  MainWindow main(hwnd);

  // Nothing is said about the file, whatever it holds.
  HWND box = WaitForMessageBox(pemka_->Pid(), kMainTitle, Millis(1500));
  std::string message = box ? MessageBoxText(box) : std::string();
  if (box) AnswerMessageBox(box, IDOK);
  std::printf("[   INFO   ] %s: main window after %lld ms\n", c.name,
              static_cast<long long>(shown.count()));
  EXPECT_TRUE(message.empty()) << message;

  EXPECT_TRUE(Responds(hwnd, 5000));
  if (c.width) {
    EXPECT_TRUE(WaitUntil([&] { return main.Text("txtWidth") == c.width; }, kActionTimeout))
        << "txtWidth shows " << main.Text("txtWidth");
  } else {
    // Defaults: the resolution mode of a first start.
    EXPECT_TRUE(WaitUntil([&] { return main.Checked("optSelect(1)"); }, kActionTimeout));
  }
  // Real input still works.
  const bool move = main.Checked("chkMove0");
  ASSERT_TRUE(main.Click("chkMove0")) << main.Error();
  EXPECT_TRUE(WaitUntil([&] { return main.Checked("chkMove0") != move; }, kActionTimeout));

  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  // Nor at closing.
  HWND late = WaitForMessageBox(pemka_->Pid(), kMainTitle, Millis(1500));
  if (late) {
    ADD_FAILURE() << "a message at closing: " << MessageBoxText(late);
    AnswerMessageBox(late, IDOK);
  }
  // Closing writes every setting into the file, each write the whole file again: seconds for
  // the 5 MB one on a busy machine.
  ASSERT_TRUE(pemka_->WaitForExit(kStartTimeout)) << "Pemka did not end";
  EXPECT_EQ(pemka_->ExitCode().value_or(1), 0u);

  std::optional<std::string> after = session_->OptionIniBytes();
  if (c.readOnlyFolder) {
    EXPECT_FALSE(after.has_value()) << "an option.ini appeared in a read-only folder";
  }
  if (c.unchanged && c.content) {
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(*after == original)
        << "the file changed: " << after->size() << " bytes, was " << original.size();
  }
  if (c.saved) {
    ASSERT_TRUE(after.has_value()) << "no option.ini after closing";
    std::string text =
        after->substr(0, 2) == "\xFF\xFE"
            ? Narrow(std::wstring(reinterpret_cast<const wchar_t*>(after->data() + 2),
                                  (after->size() - 2) / 2))
            : Cp932ToUtf8(*after);
    EXPECT_EQ(IniValue(text, "APP", "WIDTH"), std::string("640"));
    EXPECT_TRUE(IniValue(text, "WINDOW", "TOP").has_value()) << "the window's place was not kept";
    if (original.substr(0, 2) == "\xFF\xFE") {
      EXPECT_EQ(after->substr(0, 2), "\xFF\xFE") << "the file is no longer UTF-16";
    }
    if (original.size() > 1024 * 1024) {
      // Every note is still there, the last one too.
      EXPECT_GE(after->size(), original.size());
      size_t last = original.rfind("NOTE");
      EXPECT_NE(after->find(original.substr(last, original.find("\r\n", last) - last)),
                std::string::npos)
          << "the last note is gone";
      EXPECT_EQ(IniValue(text, "メモ", "NOTE000000"),
                std::string("長い設定ファイルの一行です。0123456789"));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, OptionIniAbuseTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<AbuseCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace pemka::e2e
