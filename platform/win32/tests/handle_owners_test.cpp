/*
 * Checks the owners of handles, searches, device contexts and the GDI+ session: what each closes,
 * when it closes it, and what counts as owning nothing.
 */
#include <gtest/gtest.h>

#include <utility>

#include "testing/TempFolder.h"
#include "win32/FindHandle.h"
#include "win32/GdiPlusSession.h"
#include "win32/UniqueHandle.h"
#include "win32/WindowDC.h"

namespace {

// GetHandleInformation fails on a handle that is no longer open, which is how the tests see a
// close.
bool IsOpen(HANDLE handle) {
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != FALSE;
}

TEST(UniqueHandle, ClosesWhatItOwnsOnceAndOnlyThat) {
    const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    {
        win32::UniqueHandle owner(event);
        win32::UniqueHandle moved(std::move(owner));
        // Each move leaves its source empty, so the event stays open until its last owner goes at
        // the end of the block.
        EXPECT_FALSE(owner);
        EXPECT_EQ(moved.Get(), event);
        win32::UniqueHandle assigned;
        assigned = std::move(moved);
        EXPECT_FALSE(moved);
        EXPECT_TRUE(IsOpen(event));
    }
    EXPECT_FALSE(IsOpen(event));
}

// Both values that Windows calls return on failure give an owner that is not valid and hands out
// nullptr.
TEST(UniqueHandle, TakesEitherFailureValueAsNoHandle) {
    for (const HANDLE failed : {HANDLE{nullptr}, INVALID_HANDLE_VALUE}) {
        win32::UniqueHandle owner(failed);
        EXPECT_FALSE(owner.Valid());
        EXPECT_EQ(owner.Get(), nullptr);
    }
}

TEST(UniqueHandle, ResetClosesTheOldAndReleaseKeepsItOpen) {
    const HANDLE first = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const HANDLE second = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    win32::UniqueHandle owner(first);
    owner.Reset(second);
    EXPECT_FALSE(IsOpen(first));
    // Release hands the handle back unclosed, so the Reset after it closes nothing and the test
    // closes second itself.
    const HANDLE released = owner.Release();
    EXPECT_EQ(released, second);
    EXPECT_FALSE(owner);
    owner.Reset();
    EXPECT_TRUE(IsOpen(second));
    CloseHandle(second);
}

TEST(FindHandle, OwnsASearchAndNothingWhenNothingIsFound) {
    testing_support::TempFolder folder;
    ASSERT_TRUE(testing_support::WriteFileBytes(folder / L"one", "1"));
    WIN32_FIND_DATAW found{};
    // No name matches this pattern, and the failure value FindFirstFileW returns makes an empty
    // owner.
    win32::FindHandle none(FindFirstFileW((folder / L"missing*").c_str(), &found));
    EXPECT_FALSE(none);
    win32::FindHandle search(FindFirstFileW((folder / L"one").c_str(), &found));
    ASSERT_TRUE(search);
    EXPECT_STREQ(found.cFileName, L"one");
    win32::FindHandle moved(std::move(search));
    EXPECT_FALSE(search);
    EXPECT_TRUE(moved);
    // The search is closed when its owner goes: the folder can then be removed.
}

TEST(WindowDC, GivesTheScreensDcForNoWindow) {
    const win32::WindowDC screen(nullptr);
    ASSERT_NE(screen.Get(), nullptr);
    // A positive width shows a working screen DC, not just a non-null value.
    EXPECT_GT(GetDeviceCaps(screen.Get(), HORZRES), 0);
}

TEST(GdiPlusSession, StartsAndEndsGdiPlus) {
    Gdiplus::GpBitmap* bitmap = nullptr;
    {
        const win32::GdiPlusSession session;
        ASSERT_TRUE(session.Started());
        // GDI+ calls need a started session, so the bitmap is made and disposed inside it.
        ASSERT_EQ(Gdiplus::DllExports::GdipCreateBitmapFromScan0(2, 2, 0, PixelFormat32bppARGB, nullptr, &bitmap),
                  Gdiplus::Ok);
        Gdiplus::DllExports::GdipDisposeImage(bitmap);
    }
    // A second session after the first has ended starts again.
    const win32::GdiPlusSession again;
    EXPECT_TRUE(again.Started());
}

}  // namespace
