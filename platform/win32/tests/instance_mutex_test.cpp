#include <gtest/gtest.h>

#include <string>

#include "win32/InstanceMutex.h"

namespace {

std::wstring UniqueName(const wchar_t* what) {
    return std::wstring(L"Win32BaseTest_") + what + L"_" + std::to_wstring(GetCurrentProcessId());
}

TEST(InstanceMutex, OnlyTheFirstRunHoldsTheName) {
    const std::wstring name = UniqueName(L"Mutex");
    win32::UniqueHandle first = win32::TakeInstanceMutex(name.c_str());
    ASSERT_TRUE(first);
    EXPECT_FALSE(win32::TakeInstanceMutex(name.c_str()));
    ReleaseMutex(first.Get());
    first.Reset();
    EXPECT_TRUE(win32::TakeInstanceMutex(name.c_str()));
}

TEST(InstanceMutex, ANameHeldByAnotherKindOfObjectLetsNoRunThrough) {
    const std::wstring name = UniqueName(L"Event");
    win32::UniqueHandle event(CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
    ASSERT_TRUE(event);
    EXPECT_FALSE(win32::TakeInstanceMutex(name.c_str()));
}

}  // namespace
