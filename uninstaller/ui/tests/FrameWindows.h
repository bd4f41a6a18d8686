#pragma once
// Frames over plain-file skins for the tests, destroyed before their objects as the program does.
#include "DuiFrame.h"

#include <memory>
#include <string>

namespace frame_test {

class ProbeFrame : public DuiLib::CDuiFrame {
public:
    explicit ProbeFrame(const std::wstring& skinFile)
        : CDuiFrame(DuiLib::FrameDescription{DuiLib::kResourceFile, 0, L"", skinFile, L"ProbeFrame"}) {}
};

// Creates a frame window from a skin in the skin folder; the window goes first on destruction.
class FrameWindow {
public:
    FrameWindow(const std::wstring& skinFile, DWORD style);
    ~FrameWindow();
    FrameWindow(const FrameWindow&) = delete;
    FrameWindow& operator=(const FrameWindow&) = delete;

    ProbeFrame& Frame() { return *frame_; }
    HWND Window() const { return frame_->GetHWND(); }

private:
    std::unique_ptr<ProbeFrame> frame_;
};

// A skin with the given Window attributes (text inserted as is) over one plain layout.
std::string SkinWithWindowAttributes(const std::string& attributes);

}  // namespace frame_test
