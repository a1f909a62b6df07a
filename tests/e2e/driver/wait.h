// Bounded waits for conditions that another process brings about.
#pragma once

#include <chrono>
#include <functional>

namespace pemka::e2e {

using Millis = std::chrono::milliseconds;

// The waits a test gives another process to bring something about: generous, since Wine starts
// programs slowly and the levels run side by side on a machine that may be busy with more. A
// wait ends as soon as its state holds, so a long bound costs nothing while all is well; no test
// asserts a time with these (a wait that checks that something does not happen names its own).
inline constexpr Millis kStartTimeout{60000};
inline constexpr Millis kActionTimeout{15000};

// Checks the condition until it holds or the timeout passes; true when it held. The condition
// is checked once more at the end, so a timeout of zero is a plain check.
bool WaitUntil(const std::function<bool()>& condition, Millis timeout,
               Millis interval = Millis(10));

// Handles the messages already waiting for this thread (WinEvent callbacks arrive this way).
void PumpMessages();

}  // namespace pemka::e2e
