#pragma once

// How long the library waits on the engine: one connection attempt, and the answer to one
// request. Both are 30 s in the library as shipped; the setter lets tests that link the
// library's code wait them out in seconds. It is no export of the shared library, which keeps
// every symbol but the exported functions hidden.
namespace wait_times {

int connectAttemptMs();
int answerMs();

void shortenForTests(int connectAttemptMs, int answerMs);

}  // namespace wait_times
