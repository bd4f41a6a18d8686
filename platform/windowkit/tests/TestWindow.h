#pragma once
// A skinned window for the kit's tests: it records what the kit tells it.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "windowkit/WindowKit.h"

namespace kit_test {

// Dispatches this thread's messages (through the kit's pre-filters) until `done` holds or
// `timeoutMs` has passed; true when done.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);

class TestWindow : public DuiLib::WindowImplBase {
public:
    explicit TestWindow(std::wstring skinFile, int resourceKind = DuiLib::kResourceFile, int resourceId = 0);

    // Creates the window visible at (x, y), owned by `owner`.
    HWND CreateAt(int x, int y, HWND owner = nullptr);
    // Client-area centre of a control in screen coordinates.
    POINT ScreenCentreOf(const DuiLib::CControlUI* control) const;

    int skinLoadedCount = 0;
    std::vector<DuiLib::CControlUI*> clicks;
    std::vector<DuiLib::TNotifyUI> notifications;
    std::function<void(DuiLib::TNotifyUI&)> onNotify;
    bool swallowEscape = false;

protected:
    LPCWSTR QueryWindowClass() const override { return L"KitTestWnd"; }
    std::wstring QuerySkinFile() override { return skinFile_; }
    int QueryResourceType() override { return resourceKind_; }
    int QueryResourceId() override { return resourceId_; }
    void OnSkinLoaded() override { ++skinLoadedCount; }
    void OnControlClick(DuiLib::TNotifyUI& msg) override;
    void OnNotification(DuiLib::TNotifyUI& msg) override;
    LRESULT PreFilterMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled) override;

    DUI_DECLARE_NOTIFY_MAP();

private:
    std::wstring skinFile_;
    int resourceKind_;
    int resourceId_;
};

}  // namespace kit_test
