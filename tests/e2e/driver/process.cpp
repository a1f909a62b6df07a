/*
 * Starts a program as a child process, optionally with its standard input and output on pipes, and
 * exchanges text with it line by line. With pipes, Start creates them, starts the process and then
 * a reader thread that splits the output into lines under mutex_ and signals changed_. ReadLine
 * waits on that condition for a line or for the end of output. WriteLine and CloseInput use the
 * input pipe. The destructor kills a child that still runs before joining the reader, because the
 * reader stops only when the pipe reports its end.
 */
#include "driver/process.h"

#include <cstdio>
#include <vector>

namespace pemka::e2e {

ChildProcess::~ChildProcess() {
  // Kill does nothing when the child has already ended or was never started.
  Kill();
  if (stdinWrite_) CloseHandle(stdinWrite_);
  // The child is gone, so its end of the pipe is closed and the reader sees the end.
  if (reader_.joinable()) reader_.join();
  if (stdoutRead_) CloseHandle(stdoutRead_);
  if (thread_) CloseHandle(thread_);
  if (process_) CloseHandle(process_);
}

bool ChildProcess::Start(const std::wstring& exe, const std::wstring& arguments,
                         const StartOptions& options) {
  STARTUPINFOW si{};
  si.cb = sizeof si;
  HANDLE childIn = nullptr;
  HANDLE childOut = nullptr;
  if (options.pipes) {
    // Both pipes are created inheritable; the parent's ends are made non-inheritable just below.
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    if (!CreatePipe(&childIn, &stdinWrite_, &sa, 0) ||
        !CreatePipe(&stdoutRead_, &childOut, &sa, 0)) {
      error_ = "CreatePipe failed: " + std::to_string(GetLastError());
      return false;
    }
    // Only the child's ends are inherited.
    SetHandleInformation(stdinWrite_, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(stdoutRead_, HANDLE_FLAG_INHERIT, 0);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = childIn;
    si.hStdOutput = childOut;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  }
  // Only the exe is quoted here; arguments are appended as given, so callers quote them with
  // QuoteArgument themselves.
  std::wstring commandLine = QuoteArgument(exe);
  if (!arguments.empty()) commandLine += L" " + arguments;
  // CreateProcessW may write into its command line, so it gets a writable copy that ends in a
  // terminator.
  std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
  buffer.push_back(L'\0');
  PROCESS_INFORMATION pi{};
  auto create = [&] {
    return CreateProcessW(exe.c_str(), buffer.data(), nullptr, nullptr, options.pipes,
                          options.suspended ? CREATE_SUSPENDED : 0, nullptr,
                          options.workingDir.empty() ? nullptr : options.workingDir.c_str(), &si,
                          &pi);
  };
  BOOL ok = create();
  // The error is read right after the call, before the retry or any other call can change it.
  DWORD lastError = GetLastError();
  // Wine answers ERROR_INTERNAL_ERROR when the new process ended with status 0 before its
  // loader said it had started (a crash or a refusal of the program ends with another status):
  // seen once in about ten runs of the suite. That failed start is Wine's, so it is made once
  // more, and said.
  if (!ok && lastError == ERROR_INTERNAL_ERROR) {
    std::fprintf(stderr, "CreateProcessW: ERROR_INTERNAL_ERROR from Wine, starting once more\n");
    ok = create();
    lastError = GetLastError();
  }
  // The parent closes its copies of the child's ends whether or not the start worked, so once the
  // child exits the reader's ReadFile fails and the thread ends.
  if (childIn) CloseHandle(childIn);
  if (childOut) CloseHandle(childOut);
  if (!ok) {
    error_ = "CreateProcessW failed: " + std::to_string(lastError);
    return false;
  }
  process_ = pi.hProcess;
  thread_ = pi.hThread;
  pid_ = pi.dwProcessId;
  // The thread captures this, so the object must outlive it; the destructor joins it.
  if (options.pipes) reader_ = std::thread([this] { ReadOutput(); });
  return true;
}

void ChildProcess::Resume() {
  if (thread_) ResumeThread(thread_);
}

void ChildProcess::ReadOutput() {
  std::string pending;
  char buffer[4096];
  DWORD got = 0;
  // The loop ends when ReadFile fails, as after the child's end closes, or returns zero bytes.
  while (ReadFile(stdoutRead_, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    std::lock_guard lock(mutex_);
    pending.append(buffer, got);
    size_t eol;
    while ((eol = pending.find('\n')) != std::string::npos) {
      std::string line = pending.substr(0, eol);
      // A CR before the LF is dropped, so "ok\r\n" gives "ok"; a final piece with no newline stays
      // in pending and is not added to lines_.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines_.push_back(std::move(line));
      pending.erase(0, eol + 1);
    }
    changed_.notify_all();
  }
  std::lock_guard lock(mutex_);
  outputEnded_ = true;
  changed_.notify_all();
}

bool ChildProcess::WriteLine(const std::string& line) {
  if (!stdinWrite_) return false;
  std::string text = line + "\n";
  DWORD written = 0;
  return WriteFile(stdinWrite_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
         written == text.size();
}

void ChildProcess::CloseInput() {
  if (stdinWrite_) CloseHandle(stdinWrite_);
  stdinWrite_ = nullptr;
}

std::optional<std::string> ChildProcess::ReadLine(Millis timeout) {
  std::unique_lock lock(mutex_);
  // Lines queued before the output ended are still returned; nullopt means the timeout passed or
  // the output ended with nothing queued.
  changed_.wait_for(lock, timeout, [this] { return !lines_.empty() || outputEnded_; });
  if (lines_.empty()) return std::nullopt;
  std::string line = std::move(lines_.front());
  lines_.pop_front();
  return line;
}

bool ChildProcess::Running() const {
  return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

bool ChildProcess::WaitForExit(Millis timeout) const {
  // Without a process there is nothing to wait on, so it counts as ended.
  return !process_ ||
         WaitForSingleObject(process_, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
}

std::optional<DWORD> ChildProcess::ExitCode() const {
  DWORD code = 0;
  // Gives nullopt while the child runs, since GetExitCodeProcess would then report STILL_ACTIVE
  // rather than an exit code.
  if (!process_ || Running() || !GetExitCodeProcess(process_, &code)) return std::nullopt;
  return code;
}

void ChildProcess::Kill() {
  if (!Running()) return;
  // The child is ended with exit code 255, then given up to ten seconds to be gone.
  TerminateProcess(process_, 255);
  WaitForSingleObject(process_, 10000);
}

std::wstring QuoteArgument(const std::wstring& argument) {
  // An argument without blank, tab or quote passes unchanged; an empty one becomes "".
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
    return argument;
  }
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled and one more escapes the quote: a\"b gives a\\\"b
    // inside the quotes.
    if (c == L'"') backslashes = backslashes * 2 + 1;
    out.append(backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  out += L'"';
  return out;
}

}  // namespace pemka::e2e
