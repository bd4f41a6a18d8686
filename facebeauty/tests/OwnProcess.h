#pragma once

#include <gtest/gtest.h>

// For tests about what the library does on its first use in a process (its worker thread, its
// application object, its first connection attempt): they must not depend on which tests of
// the program ran before them, so the body runs in a new process of the test program that
// runs that test alone.
namespace own_process {

// True in the process made for the running test: run the body here.
bool IsOwn();

// Runs the running test again in a new process of this program and waits for it; the failure
// carries the new process's output.
testing::AssertionResult RunTestInNewProcess();

}  // namespace own_process

// The first statement of such a test: outside its own process it runs the test there and
// returns.
#define RUN_IN_OWN_PROCESS()                                   \
    do {                                                       \
        if (!own_process::IsOwn()) {                           \
            EXPECT_TRUE(own_process::RunTestInNewProcess());   \
            return;                                            \
        }                                                      \
    } while (false)
