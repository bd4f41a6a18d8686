/*
 * Creates a probe frame from a skin and pumps messages so creation has finished before a test
 * looks at it. On destruction the window, if still alive, is destroyed while the frame object
 * still exists, then messages are pumped again.
 */
#include "FrameWindows.h"

#include "ShadowTestWindows.h"

namespace frame_test {

FrameWindow::FrameWindow(const std::wstring& skinFile, DWORD style) : frame_(std::make_unique<ProbeFrame>(skinFile)) {
    frame_->Create(nullptr, L"probe", style, 0, 300, 200, 240, 160);
    shadow_test::PumpMessages();
}

FrameWindow::~FrameWindow() {
    if (IsWindow(frame_->GetHWND())) DestroyWindow(frame_->GetHWND());
    shadow_test::PumpMessages();
}

std::string SkinWithWindowAttributes(const std::string& attributes) {
    // Builds the XML by concatenation, so the attributes must already be valid XML attribute text.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Window size=\"240,160\" caption=\"0,0,0,30\" " + attributes +
           ">\n  <VerticalLayout bkcolor=\"#FFFFFFFF\"/>\n</Window>\n";
}

}  // namespace frame_test
