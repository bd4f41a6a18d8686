// Reading a frame file: only ordinary disk files are read, before anything else is done.
#include "FrameFile.h"
#include "testing/TempFolder.h"
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using splash::ReadFrameFile;

namespace {

constexpr DWORD kWriterHoldsMs = 15000;

// The first 24 bytes of a 64 x 48 PNG: what the reader looks at before reading on.
const std::string kPngStart("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\x40\0\0\0\x30", 24);

// Writes `bytes` to a connected overlapped pipe; true when all were written within the bound.
bool WriteToPipe(HANDLE pipe, const std::string& bytes) {
    const win32::UniqueHandle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    OVERLAPPED overlapped{};
    overlapped.hEvent = done.Get();
    DWORD written = 0;
    if (!WriteFile(pipe, bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &overlapped) &&
        GetLastError() != ERROR_IO_PENDING) {
        return false;
    }
    if (WaitForSingleObject(done.Get(), kWriterHoldsMs) != WAIT_OBJECT_0) {
        CancelIo(pipe);
        return false;
    }
    return GetOverlappedResult(pipe, &overlapped, &written, FALSE) && written == bytes.size();
}

// A pipe whose writer sends the start of a PNG and then holds the pipe open: the reader must
// refuse it at once, not wait for the writer to stop.
TEST(FrameFileKinds, PipeIsRefusedWhileItsWriterHoldsIt) {
    const std::wstring name = L"\\\\.\\pipe\\dawnelo-frame-" + std::to_wstring(GetCurrentProcessId());
    const win32::UniqueHandle pipe(CreateNamedPipeW(
        name.c_str(), PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr));
    ASSERT_TRUE(pipe);
    const win32::UniqueHandle connected(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    OVERLAPPED overlapped{};
    overlapped.hEvent = connected.Get();
    ConnectNamedPipe(pipe.Get(), &overlapped);
    const DWORD connectError = GetLastError();

    const win32::UniqueHandle readerDone(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    bool read = true;
    std::thread reader([&] {
        read = ReadFrameFile(name).has_value();
        SetEvent(readerDone.Get());
    });
    // Once the reader is connected the writer sends the start, unless the reader is gone again.
    if (connectError == ERROR_IO_PENDING) {
        const HANDLE events[] = {connected.Get(), readerDone.Get()};
        WaitForMultipleObjects(2, events, FALSE, kWriterHoldsMs);
    }
    if (WaitForSingleObject(readerDone.Get(), 0) != WAIT_OBJECT_0) WriteToPipe(pipe.Get(), kPngStart);
    const bool returnedWhileHeld = WaitForSingleObject(readerDone.Get(), kWriterHoldsMs) == WAIT_OBJECT_0;
    CancelIo(pipe.Get());
    DisconnectNamedPipe(pipe.Get());  // ends a read that still waits
    reader.join();
    EXPECT_TRUE(returnedWhileHeld) << "the reader waited for the pipe's writer";
    EXPECT_FALSE(read);
}

TEST(FrameFileKinds, OrdinaryFileIsReadWhole) {
    testing_support::TempFolder folder;
    const std::string bytes = kPngStart + "and the rest of the file";
    ASSERT_TRUE(testing_support::WriteFileBytes(folder / L"1.png", bytes));
    const auto read = ReadFrameFile(folder / L"1.png");
    ASSERT_TRUE(read);
    EXPECT_EQ(std::string(read->begin(), read->end()), bytes);
}

}  // namespace
