#pragma once
// Waiting on a state rather than for a fixed time: a test that sleeps a guessed time is slow when
// the guess is generous and fails under load when it is not.
#include <windows.h>

#include <functional>

namespace testing_support {

// Checks `condition` until it holds or `limitMs` has passed (checked once more at the end);
// true when it held. Between checks the thread's own window messages are handled, so a window
// of the test's own keeps answering while the test waits on it.
bool WaitUntil(const std::function<bool()>& condition, DWORD limitMs);

}  // namespace testing_support
