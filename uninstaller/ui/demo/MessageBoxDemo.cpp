// Shows Clearvo's own message box, with its shadow, over a plain window, as the main window does
// when the product is running, and closes it by itself after a while so that a screenshot can
// be taken meanwhile. Arguments: milliseconds to show the box (default 4000), then optionally
// a PNG path for the composited view. Exit code: the box's result.
#include "CompositeShot.h"
#include "MessageBoxWnd.h"
#include "SevenZipKitReader.h"
#include "WndShadow.h"
#include "win32/WindowOwners.h"
#include "windowkit/PaintManagerUI.h"

#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>

namespace {

constexpr wchar_t kOwnerClass[] = L"ClearvoDemoOwner";

HWND g_owner = nullptr;
std::wstring g_compositePath;

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND FindBox() { return FindWindowW(L"MessageBox1Wnd", nullptr); }

void CALLBACK WriteComposite(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    HWND box = FindBox();
    if (box == nullptr) return;
    // The kit keeps each window's object with its window.
    auto* wnd = dynamic_cast<CMessageBoxWnd*>(reinterpret_cast<DuiLib::CWindowWnd*>(GetWindowLongPtrW(box, GWLP_USERDATA)));
    if (wnd != nullptr) WriteCompositeShot(g_owner, box, wnd->Shadow(), g_compositePath);
}

void CALLBACK CloseBox(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (HWND box = FindBox()) PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    int argc = 0;
    std::unique_ptr<LPWSTR, decltype(&LocalFree)> argv(CommandLineToArgvW(GetCommandLineW(), &argc), &LocalFree);
    const UINT showFor = argc > 1 ? static_cast<UINT>(_wtoi(argv.get()[1])) : 4000;
    if (argc > 2) g_compositePath = argv.get()[2];

    DuiLib::CPaintManagerUI::SetInstance(instance);
    UseSevenZipSkinPackage();
    CWndShadow::RegisterShadowClass(instance);

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = OwnerProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = CreateSolidBrush(RGB(0xE4, 0xE9, 0xF0));
    windowClass.lpszClassName = kOwnerClass;
    RegisterClassExW(&windowClass);
    win32::WindowHandle owner(CreateWindowExW(0, kOwnerClass, L"Clearvo", WS_POPUP | WS_VISIBLE, 200, 120, 600, 400,
                                              nullptr, nullptr, instance, nullptr));
    g_owner = owner.get();

    if (!g_compositePath.empty()) SetTimer(nullptr, 0, showFor / 2, WriteComposite);
    SetTimer(nullptr, 0, showFor, CloseBox);
    const int result = ShowMessageBox(g_owner, {DuiLib::kResourcePackage, 132, L"", L"MessageBox1Wnd.xml",
                                                L"MessageBox1Wnd"},
                                      L"卸载程序检测到Lumetra\r\n正在运行，请退出程序后重试");
    owner.reset();  // before the kit terminates
    DuiLib::CPaintManagerUI::Term();
    return result;
}
