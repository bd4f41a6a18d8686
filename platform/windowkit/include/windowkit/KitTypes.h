#pragma once
// Types shared by every part of the kit: notifications, the window interfaces and the
// event record that the paint manager hands to controls.
#include <windows.h>

#include <string>

namespace DuiLib {

class CControlUI;

// Notification types that the kit raises.
inline constexpr wchar_t kNotifyClick[] = L"click";
inline constexpr wchar_t kNotifyTabSelect[] = L"tabselect";
inline constexpr wchar_t kNotifyTimer[] = L"timer";

// One notification from a control to the window's listeners.
struct TNotifyUI {
    std::wstring sType;
    CControlUI* pSender = nullptr;
    DWORD dwTimestamp = 0;
    POINT ptMouse{};
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// A listener for the notifications of one window.
class INotifyUI {
public:
    virtual void OnNotification(TNotifyUI& msg) = 0;

protected:
    ~INotifyUI() = default;
};

// Sees each message that the kit's message loops take for a window, before it is dispatched.
// Setting `handled` stops the message there.
class IMessageFilterUI {
public:
    virtual LRESULT PreFilterMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled) = 0;

protected:
    ~IMessageFilterUI() = default;
};

// Asked by the skin builder for elements it does not know; a control returned here is owned by
// the builder from then on, nullptr skips the element.
class IDialogBuilderCallback {
public:
    virtual CControlUI* CreateControl(LPCWSTR className) = 0;

protected:
    ~IDialogBuilderCallback() = default;
};

// Where a window finds its skin (the window base's resource type).
enum ResourceKind : int {
    kResourceFile = 1,         // plain files under the resource path
    kResourcePackageFile = 2,  // a package file under the resource path
    kResourcePackage = 4,      // a package held in a "ZIPRES" resource of the module
};

// Mouse events that the paint manager hands to the control concerned.
enum class UIEventType { kMouseEnter, kMouseLeave, kButtonDown, kButtonUp, kCaptureLost };

struct TEventUI {
    UIEventType type = UIEventType::kMouseEnter;
    POINT ptMouse{};
    WPARAM wParam = 0;
};

}  // namespace DuiLib
