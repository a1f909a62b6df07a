/*
 * Bounded polling of a condition that keeps the message queue of the calling thread drained while
 * it waits.
 */
#include "driver/wait.h"

#include <windows.h>

namespace pemka::e2e {

void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

bool WaitUntil(const std::function<bool()>& condition, Millis timeout, Millis interval) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    // Messages for this thread keep flowing while it waits.
    PumpMessages();
    // With no handles, this call sleeps up to interval but wakes early when input arrives. A 15000
    // ms timeout with a 10 ms interval checks about 1500 times at most.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(interval.count()), QS_ALLINPUT);
  }
}

}  // namespace pemka::e2e
