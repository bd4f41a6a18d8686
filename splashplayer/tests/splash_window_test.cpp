// The splash window's lifetime when nothing is played: what Create made goes with the object.
#include "SplashWindow.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

namespace {

bool ClassRegistered(HINSTANCE instance) {
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    return GetClassInfoExW(instance, L"DawneloWnd", &info) != FALSE;
}

// A folder without frames: Create makes the window and gives false, and Run would give false at
// once. The window and its class must still go when the object goes, and a later splash of the
// same process must be able to register the class again.
TEST(SplashWindowLifetime, WindowOfARunWithNothingToShowGoesWithTheObject) {
    const testing_support::TempFolder empty;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (int round = 0; round < 2; ++round) {
        HWND window = nullptr;
        {
            SplashWindow splash(empty.Path(), 0, 0);
            EXPECT_FALSE(splash.Create(instance, GetDesktopWindow())) << "round " << round;
            window = splash.Window();
            ASSERT_NE(window, nullptr) << "round " << round;
            EXPECT_TRUE(IsWindow(window));
            EXPECT_FALSE(splash.Run(instance));
        }
        EXPECT_FALSE(IsWindow(window)) << "round " << round;
        EXPECT_FALSE(ClassRegistered(instance)) << "round " << round;
    }
}

}  // namespace
