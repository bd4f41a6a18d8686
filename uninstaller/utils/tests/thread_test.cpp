/*
 * Tests Thread: it starts suspended, and after ResumeThread it runs the callable once, with its
 * parameter, on its own thread. It also waits for the callable on destruction and closes its
 * handle.
 */
#include "Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

TEST(ThreadTest, StartsSuspendedAndRunsTheCallableWithItsParameterOnceResumed) {
    std::atomic<int> calls{0};
    // Written on the worker thread and read only after the wait on its handle, which orders the
    // accesses.
    void* seen = nullptr;
    DWORD callingThread = 0;
    Utils::Thread thread(
        [&](void* parameter) -> unsigned int {
            seen = parameter;
            callingThread = GetCurrentThreadId();
            ++calls;
            return 7;
        },
        &calls, L"worker");
    ASSERT_NE(thread.Handle(), nullptr);
    // 200 ms without ending is taken as proof that the thread has not run.
    EXPECT_EQ(WaitForSingleObject(thread.Handle(), 200), static_cast<DWORD>(WAIT_TIMEOUT)) << "must start suspended";
    EXPECT_EQ(calls.load(), 0);
    ResumeThread(thread.Handle());
    ASSERT_EQ(WaitForSingleObject(thread.Handle(), 20000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(seen, &calls);
    EXPECT_EQ(callingThread, thread.Id());
    DWORD exitCode = 1;
    ASSERT_TRUE(GetExitCodeThread(thread.Handle(), &exitCode));
    // CallBack returns 0 whatever the callable returns, so the 7 is dropped.
    EXPECT_EQ(exitCode, 0u) << "the callable's result is not the thread's exit code";
}

TEST(ThreadTest, DestructionWaitsForTheCallable) {
    std::atomic<bool> finished{false};
    {
        Utils::Thread thread(
            [&](void*) -> unsigned int {
                // The sleep makes the callable outlast the scope unless the destructor waits for
                // it.
                Sleep(300);
                finished = true;
                return 0;
            },
            nullptr, L"");
        ResumeThread(thread.Handle());
    }
    EXPECT_TRUE(finished.load());
}

TEST(ThreadTest, DestroyingAfterTheCallableReturnedDoesNotBlock) {
    auto thread = std::make_unique<Utils::Thread>([](void*) -> unsigned int { return 0; }, nullptr, L"t");
    ResumeThread(thread->Handle());
    ASSERT_EQ(WaitForSingleObject(thread->Handle(), 20000), static_cast<DWORD>(WAIT_OBJECT_0));
    const DWORD start = GetTickCount();
    thread.reset();
    // A loose bound: the thread has already ended, so destruction has nothing to wait for.
    EXPECT_LT(GetTickCount() - start, 5000u);
}

// The thread's handle goes with the object.
TEST(ThreadTest, DestructionClosesTheThreadHandle) {
    auto thread = std::make_unique<Utils::Thread>([](void*) -> unsigned int { return 0; }, nullptr, L"t");
    const HANDLE handle = thread->Handle();
    ASSERT_NE(handle, nullptr);
    DWORD flags = 0;
    ASSERT_TRUE(GetHandleInformation(handle, &flags));
    // Resumed before the reset, because the destructor would otherwise wait without limit on a
    // suspended thread.
    ResumeThread(handle);
    thread.reset();
    EXPECT_FALSE(GetHandleInformation(handle, &flags));
}

}  // namespace
