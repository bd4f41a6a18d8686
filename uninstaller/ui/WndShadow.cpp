/*
 * Sets up the shadow: the process-wide UpdateLayeredWindow pointer and popup class, attaching to
 * an owner, and the setters. AttachShadow does nothing until RegisterShadowClass has succeeded.
 * When it runs, it lists the owner-shadow pair, creates the popup, sets status bits from the
 * owner's style and then takes over the owner's procedure. Each setter passes through Accept,
 * which checks the range, stores the value and redraws a shown popup.
 */
#include "WndShadow.h"

#include "windowkit/RenderEngine.h"

#include <new>

namespace {

constexpr wchar_t kShadowClassName[] = L"DuiShadowWnd";
constexpr int kMaxOffset = 20;
constexpr unsigned int kMaxSharpness = 20;
constexpr unsigned int kMaxDarkness = 255;

// Image mode: no screen needs more, and sums of these values and a window's size stay in int.
constexpr int kMaxImageReach = 16384;

bool InOffsetRange(int value) { return value >= -kMaxOffset && value <= kMaxOffset; }

bool InImageRange(const RECT& rect) {
    for (const LONG value : {rect.left, rect.top, rect.right, rect.bottom}) {
        if (value < -kMaxImageReach || value > kMaxImageReach) return false;
    }
    return true;
}

}  // namespace

CWndShadow::UpdateLayeredWindowFn CWndShadow::s_updateLayeredWindow = nullptr;
// Holds INVALID_HANDLE_VALUE until a registration stores the real instance.
HINSTANCE CWndShadow::s_instance = static_cast<HINSTANCE>(INVALID_HANDLE_VALUE);

CWndShadow::CWndShadow() = default;

CWndShadow::~CWndShadow() {
    // The owner's hook and its pair are left alone: by now the owner is normally gone and its
    // last messages have removed the pair and destroyed the popup.
    if (IsWindow(popup_)) PostMessageW(popup_, WM_CLOSE, 0, 0);
}

bool CWndShadow::RegisterShadowClass(HINSTANCE instance) {
    // A second call returns false and keeps the first instance.
    if (s_updateLayeredWindow != nullptr) return false;
    HMODULE user32 = GetModuleHandleW(L"USER32.DLL");
    if (user32 == nullptr) return false;
    s_updateLayeredWindow =
        reinterpret_cast<UpdateLayeredWindowFn>(reinterpret_cast<void*>(GetProcAddress(user32, "UpdateLayeredWindow")));
    if (s_updateLayeredWindow == nullptr) return false;

    s_instance = instance;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = ShadowWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    windowClass.lpszClassName = kShadowClassName;
    RegisterClassExW(&windowClass);  // a class left from an earlier registration serves as well
    return true;
}

void CWndShadow::AttachShadow(HWND owner) {
    if (s_updateLayeredWindow == nullptr) return;
    // The hook finds its shadow through this pair on every message, so without it there is no hook.
    try {
        ShadowOwnerList.push_back(ShadowOwnerPair{owner, this});
    } catch (const std::bad_alloc&) {
        return;
    }

    // Owned by `owner`, so Accept can find it again through GetWindow(popup_, GW_OWNER);
    // WS_EX_TRANSPARENT lets clicks pass through.
    popup_ = CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT, kShadowClassName, nullptr, WS_POPUPWINDOW,
                             CW_USEDEFAULT, 0, 0, 0, owner, nullptr, s_instance, nullptr);

    // A hidden owner waits for WM_SHOWWINDOW, and a maximised or minimised one waits for a
    // restoring WM_SIZE; only a shown normal owner gets its shadow drawn now.
    const LONG_PTR style = GetWindowLongPtrW(owner, GWL_STYLE);
    if ((style & WS_VISIBLE) == 0) {
        status_ = kShadowEnabled;
    } else if ((style & (WS_MAXIMIZE | WS_MINIMIZE)) != 0) {
        status_ = kShadowEnabled | kOwnerVisible;
    } else {
        status_ = kShadowEnabled | kOwnerVisible | kShadowVisible;
        ShowWindow(popup_, SW_SHOWNA);
        RedrawShadow(owner);
    }

    // Hooked after the pair is listed, so the first hooked message finds its shadow.
    previousOwnerProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWndShadow::OwnerWindowProc)));
}

template <typename Store>
bool CWndShadow::Accept(bool inRange, Store store) {
    // Out of range returns before store, so nothing changes.
    if (!inRange) return false;
    store();
    if ((status_ & kShadowVisible) != 0) RedrawShadow(GetWindow(popup_, GW_OWNER));
    return true;
}

bool CWndShadow::SetShadowSize(int size) {
    return Accept(InOffsetRange(size), [&] { size_ = static_cast<int8_t>(size); });
}

bool CWndShadow::SetShadowSharpness(unsigned int sharpness) {
    // The limits fit uint8_t, so the casts keep the value.
    return Accept(sharpness <= kMaxSharpness, [&] { sharpness_ = static_cast<uint8_t>(sharpness); });
}

bool CWndShadow::SetShadowDarkness(unsigned int darkness) {
    return Accept(darkness <= kMaxDarkness, [&] { darkness_ = static_cast<uint8_t>(darkness); });
}

bool CWndShadow::SetShadowPosition(int x, int y) {
    return Accept(InOffsetRange(x) && InOffsetRange(y), [&] {
        xOffset_ = static_cast<int8_t>(x);
        yOffset_ = static_cast<int8_t>(y);
    });
}

bool CWndShadow::SetShadowColor(COLORREF color) {
    return Accept(true, [&] { color_ = color; });
}

bool CWndShadow::SetShadowImage(const std::wstring& name, RECT outer, RECT inner) {
    if (!InImageRange(outer) || !InImageRange(inner)) return false;
    std::unique_ptr<DuiLib::TImageInfo> image = DuiLib::CRenderEngine::LoadSkinImage(name);
    // A failed load keeps the earlier image and rectangles; on success, moving into image_
    // releases the old image.
    return Accept(image != nullptr, [&] {
        image_ = std::move(image);
        outer_ = outer;
        inner_ = inner;
    });
}
