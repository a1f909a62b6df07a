// Bounded waits for conditions that another process brings about.
#pragma once

#include <chrono>
#include <functional>

namespace pemka::e2e {

using Millis = std::chrono::milliseconds;

// The waits a test gives another process: generous, since Wine starts programs slowly.
inline constexpr Millis kStartTimeout{20000};
inline constexpr Millis kActionTimeout{5000};

// Checks the condition until it holds or the timeout passes; true when it held. The condition
// is checked once more at the end, so a timeout of zero is a plain check.
bool WaitUntil(const std::function<bool()>& condition, Millis timeout,
               Millis interval = Millis(10));

// Handles the messages already waiting for this thread (WinEvent callbacks arrive this way).
void PumpMessages();

}  // namespace pemka::e2e
