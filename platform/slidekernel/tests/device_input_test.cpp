// Names that open something other than an ordinary disk file: a serial port, the null device,
// the console. A read from a port can wait for ever, so the engine takes them as missing files.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "MediaFixtures.h"
#include "MediaSource.h"
#include "testing/CaseName.h"
#include "testing/TempFolder.h"
#include "testing/WaitUntil.h"

using namespace slidekernel;
using namespace slidekernel_test;

namespace {

struct OpenOutcome {
    std::atomic<bool> done{false};
    std::atomic<bool> opened{false};
};

// Opens the medium on a thread of its own, so that an open that never returns fails the test
// rather than hanging the suite; the thread owns what it uses and is left behind then.
std::shared_ptr<OpenOutcome> OpenAside(const std::string& utf8Path) {
    auto outcome = std::make_shared<OpenOutcome>();
    std::thread([outcome, utf8Path] {
        outcome->opened = OpenMedia(utf8Path) != nullptr;
        outcome->done = true;
    }).detach();
    return outcome;
}

class DeviceName : public ::testing::TestWithParam<const wchar_t*> {};

TEST_P(DeviceName, IsNoMedium) {
    const auto outcome = OpenAside(Utf8(GetParam()));
    ASSERT_TRUE(testing_support::WaitUntil([&] { return outcome->done.load(); }, 60000));
    EXPECT_FALSE(outcome->opened);
}

INSTANTIATE_TEST_SUITE_P(Devices, DeviceName,
                         ::testing::Values(L"COM1", L"COM1:", L"\\\\.\\COM1", L"NUL", L"\\\\.\\NUL", L"nul.wav",
                                           L"CON", L"\\\\.\\CON", L"CONIN$"),
                         testing_support::PrintedName());

// The same check lets a file through by any of its spellings, the long-path form among them.
TEST(DiskFile, OpensByItsLongPathForm) {
    testing_support::TempFolder folder;
    const std::wstring path = folder / L"sound.wav";
    ASSERT_TRUE(testing_support::WriteFileBytes(path, Wav(1, 8000, 16, 1600)));
    EXPECT_TRUE(OpenMedia(Utf8(L"\\\\?\\" + path)));
    EXPECT_TRUE(OpenMedia(Utf8(path)));
}

}  // namespace
