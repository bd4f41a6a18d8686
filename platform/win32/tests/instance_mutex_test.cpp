#include "win32/InstanceMutex.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <thread>

using win32::TakeInstanceMutex;
using win32::UniqueHandle;

namespace {

// A name of this process and test alone, so runs beside each other meet no object of theirs.
std::wstring UniqueName() {
    std::wstring name = L"Win32InstanceTest-" + std::to_wstring(GetCurrentProcessId()) + L"-";
    for (const char* c = ::testing::UnitTest::GetInstance()->current_test_info()->name(); *c != '\0'; ++c) {
        name += std::isalnum(static_cast<unsigned char>(*c)) ? static_cast<wchar_t>(*c) : L'-';
    }
    return name;
}

TEST(InstanceMutexTake, FreeNameGivesAnOwnedMutex) {
    const std::wstring name = UniqueName();
    const UniqueHandle mutex = TakeInstanceMutex(name.c_str());
    ASSERT_TRUE(mutex);
    // Initially owned: another thread cannot have it.
    DWORD otherThreadWait = 0;
    std::thread([&] { otherThreadWait = WaitForSingleObject(mutex.Get(), 0); }).join();
    EXPECT_EQ(otherThreadWait, static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_TRUE(UniqueHandle(OpenMutexW(SYNCHRONIZE, FALSE, name.c_str())));
}

TEST(InstanceMutexTake, OnlyTheFirstRunHoldsTheNameUntilItLetsGo) {
    const std::wstring name = UniqueName();
    UniqueHandle first = TakeInstanceMutex(name.c_str());
    ASSERT_TRUE(first);
    EXPECT_FALSE(TakeInstanceMutex(name.c_str()));
    ReleaseMutex(first.Get());
    first.Reset();
    EXPECT_TRUE(TakeInstanceMutex(name.c_str()));
}

// Another program holds the name with an object of another kind: no mutex can be had under it.
struct OtherKindCase {
    const char* name;
    std::function<HANDLE(const wchar_t*)> create;
};

class InstanceNameOfAnotherKind : public ::testing::TestWithParam<OtherKindCase> {};

TEST_P(InstanceNameOfAnotherKind, GivesNothing) {
    const std::wstring name = UniqueName();
    const UniqueHandle other(GetParam().create(name.c_str()));
    ASSERT_TRUE(other);
    EXPECT_FALSE(TakeInstanceMutex(name.c_str()));
    // The name still belongs to the other object: no mutex was made behind it.
    EXPECT_FALSE(UniqueHandle(OpenMutexW(SYNCHRONIZE, FALSE, name.c_str())));
}

INSTANTIATE_TEST_SUITE_P(
    Objects, InstanceNameOfAnotherKind,
    ::testing::Values(
        OtherKindCase{"Event", [](const wchar_t* name) { return CreateEventW(nullptr, TRUE, FALSE, name); }},
        OtherKindCase{"Semaphore", [](const wchar_t* name) { return CreateSemaphoreW(nullptr, 1, 1, name); }},
        OtherKindCase{"WaitableTimer", [](const wchar_t* name) { return CreateWaitableTimerW(nullptr, TRUE, name); }},
        OtherKindCase{"FileMapping",
                      [](const wchar_t* name) {
                          return CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, name);
                      }}),
    [](const ::testing::TestParamInfo<OtherKindCase>& info) { return std::string(info.param.name); });

}  // namespace
