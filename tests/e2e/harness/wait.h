// Bounded waiting: every wait for the program under test polls a condition against a
// deadline, so a slow machine only makes a test slower and a broken program fails it.
#pragma once

#include <chrono>
#include <functional>

namespace e2e {

using Millis = std::chrono::milliseconds;

// Long enough for a cold Wine to start a program; a failing wait costs this much.
inline constexpr Millis kStartTimeout{30000};
// Long enough for a busy machine with two cores, where the Wine server and the X server
// wait their turn with everything else: a wait ends as soon as its state comes.
inline constexpr Millis kStateTimeout{15000};

// Polls until `ready` returns true or `timeout` has passed; returns the last answer.
bool WaitFor(const std::function<bool()>& ready, Millis timeout = kStateTimeout);

// Polls until `find` gives a value that tests true (a window handle, an optional), or
// the timeout has passed; returns the last value found.
template <typename Find>
auto WaitForValue(Find find, Millis timeout = kStateTimeout)
{
    decltype(find()) found{};
    WaitFor([&] { return static_cast<bool>(found = find()); }, timeout);
    return found;
}

}  // namespace e2e
