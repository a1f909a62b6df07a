// A child process started with CreateProcessW, optionally talking over stdin/stdout pipes.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "driver/wait.h"

namespace pemka::e2e {

struct StartOptions {
  std::wstring workingDir;  // empty: the test program's own
  bool pipes = false;       // redirect stdin and stdout to this process
  bool suspended = false;   // start with its main thread suspended (see Resume)
};

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts exe with the given arguments (already quoted as needed); false with an explanation
  // in Error() when CreateProcessW fails.
  bool Start(const std::wstring& exe, const std::wstring& arguments, const StartOptions& options);
  void Resume();

  bool WriteLine(const std::string& line);
  // Closes the child's stdin: it reads the end of its input.
  void CloseInput();
  // The next line of the child's stdout, without its line end; nullopt after the timeout or
  // at the end of the output.
  std::optional<std::string> ReadLine(Millis timeout);

  bool Running() const;
  // Waits for the process to end; true when it did.
  bool WaitForExit(Millis timeout) const;
  std::optional<DWORD> ExitCode() const;
  // Ends the process at once if it still runs and waits for it to be gone.
  void Kill();

  DWORD Pid() const { return pid_; }
  HANDLE Handle() const { return process_; }
  const std::string& Error() const { return error_; }

 private:
  void ReadOutput();

  HANDLE process_ = nullptr;
  HANDLE thread_ = nullptr;
  DWORD pid_ = 0;
  HANDLE stdinWrite_ = nullptr;
  HANDLE stdoutRead_ = nullptr;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> lines_;
  bool outputEnded_ = false;
  std::string error_;
};

// Quotes one command-line argument the way CommandLineToArgvW reads it back.
std::wstring QuoteArgument(const std::wstring& argument);

}  // namespace pemka::e2e
