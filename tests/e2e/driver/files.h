// Text, paths and folders for the tests: Unix paths from the command line, temporary copies of
// the release folder, files read back as raw bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pemka::e2e {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);
// Text in code page 932 (what the program writes into its settings file) as UTF-8.
std::string Cp932ToUtf8(std::string_view bytes);
std::string Utf8ToCp932(std::string_view utf8);

// A path as Windows sees it: under Wine the Unix root is drive Z:, so "/work/x" becomes
// "Z:\work\x". Windows paths pass unchanged.
std::wstring ToWindowsPath(std::string_view path);
std::wstring JoinPath(const std::wstring& folder, const std::wstring& name);

// Creates a new, empty folder under the temporary folder; empty on failure.
std::wstring MakeTempFolder(const std::wstring& prefix);
// Copies the files and subfolders of from into the existing folder to.
bool CopyFolder(const std::wstring& from, const std::wstring& to);
// Removes the folder and everything in it; retries while a file is still in use (a process
// that just ended may hold its exe a moment longer). True when the folder is gone.
bool RemoveFolder(const std::wstring& folder);

bool FileExists(const std::wstring& path);
std::optional<std::string> ReadFileBytes(const std::wstring& path);
bool WriteFileBytes(const std::wstring& path, std::string_view bytes);

}  // namespace pemka::e2e
