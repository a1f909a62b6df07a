// The Unix side of a program that runs under Wine: its Unix process found by a word on its
// command line, and Unix signals sent to it (SIGSTOP freezes the whole process, every thread at
// once, as a stopped or swapped-out program would be; SIGCONT lets it go on). Wine shows the
// Unix root as drive Z:, so /proc is read as Z:\proc, and a Unix program started through
// CreateProcess runs as it is (with no Windows process handle to wait for).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "driver/wait.h"

namespace pemka::e2e {

// The Unix process id of the Windows program (its command line's first word ends in ".exe")
// whose command line holds the word; nullopt when there is none or /proc cannot be read.
std::optional<long> FindUnixProcess(const std::string& word);
// The state letter of /proc/<pid>/stat: 'R', 'S', 'T' (stopped), ...; 0 when unreadable.
char UnixProcessState(long pid);
// Sends the signal ("STOP", "CONT") with /bin/kill and waits until the process shows it
// (stopped, or no longer stopped). True when it did within the timeout.
bool SignalUnixProcess(long pid, const std::string& signal, Millis timeout = kActionTimeout);

// The Unix path of a Windows path (Wine's own wine_get_unix_file_name); empty when there is
// none.
std::string UnixPathOf(const std::wstring& windowsPath);
// Runs the command with /bin/sh -c and waits until `done` holds (a Unix program started from
// Windows comes back with no handle to wait for). True when it did within the timeout.
bool RunUnixShell(const std::string& command, const std::function<bool()>& done,
                  Millis timeout = kActionTimeout);

}  // namespace pemka::e2e
