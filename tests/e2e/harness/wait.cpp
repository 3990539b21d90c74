/*
 * Polls a condition on the calling thread, sleeping between tries, until it holds or the deadline
 * passes.
 */
#include "harness/wait.h"

#include <windows.h>

namespace e2e {

namespace {
constexpr DWORD kPollInterval = 15;
}

bool WaitFor(const std::function<bool()>& ready, Millis timeout)
{
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeout.count());
    for (;;) {
        // Asked before the deadline is checked, so a zero timeout still tries once.
        if (ready())
            return true;
        if (GetTickCount64() >= deadline)
            return false;
        Sleep(kPollInterval);
    }
}

}  // namespace e2e
