/*
 * Binds a window to a tree of controls. It lays the tree out to the client area, paints it through
 * an off-screen bitmap, turns mouse messages into enter, leave, press and release events, and
 * relays window timers to controls as notifications. Process-wide state (instance, resource path,
 * language strings and the managers that have a window) sits in one static reached through
 * Process. A manager joins that list in Init and leaves it in Unregister, which runs on
 * WM_NCDESTROY and in the destructor. Layout is lazy: NeedUpdate and WM_SIZE set needUpdate_, and
 * UpdateLayout acts on it before painting and hit tests.
 */
#include "windowkit/PaintManagerUI.h"

#include <windowsx.h>

#include <algorithm>
#include <cwchar>

#include "ResourcePackage.h"

namespace DuiLib {
namespace {

// managers holds raw pointers; Unregister removes a manager before its destructor finishes.
struct ProcessState {
    HINSTANCE instance = nullptr;
    std::wstring resourcePath;
    std::map<int, std::wstring> strings;
    std::vector<CPaintManagerUI*> managers;  // managers with a window, for the pre-filters
};

// A function-local static, built on the first call and shared by every manager.
ProcessState& Process() {
    static ProcessState state;
    return state;
}

// The longest path the system can name, in characters.
constexpr size_t kMaxPathLength = 32767;

FontHandle CreateSkinFont(const std::wstring& name, int size, bool bold, bool underline, bool italic) {
    LOGFONTW font{};
    // A negative height asks for a character height of size pixels rather than a cell height.
    font.lfHeight = -size;
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfUnderline = underline ? TRUE : FALSE;
    font.lfItalic = italic ? TRUE : FALSE;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    // A longer name would be cut, and the cut could name another font: no font is made of it.
    if (name.size() >= LF_FACESIZE) {
        return FontHandle();
    }
    // lfFaceName was zeroed and the name is shorter than LF_FACESIZE, so the copy stays
    // terminated.
    wmemcpy(font.lfFaceName, name.data(), name.size());
    return FontHandle(CreateFontIndirectW(&font));
}

}  // namespace

// ---- process-wide ----

HINSTANCE CPaintManagerUI::GetInstance() {
    // With no instance set, the executable's own module is used.
    return Process().instance != nullptr ? Process().instance : GetModuleHandleW(nullptr);
}

void CPaintManagerUI::SetInstance(HINSTANCE instance) {
    Process().instance = instance;
}

std::wstring CPaintManagerUI::GetInstancePath() {
    // Grown until the whole name fits: a name cut at the buffer's end would give another folder.
    std::wstring folder(MAX_PATH, L'\0');
    for (;;) {
        // A return equal to the buffer size means the name was cut. The buffer then doubles, 260,
        // 520 and so on, until the check below gives up.
        const DWORD length = GetModuleFileNameW(GetInstance(), &folder[0], static_cast<DWORD>(folder.size()));
        if (length == 0) {
            return {};
        }
        if (length < folder.size()) {
            folder.resize(length);
            break;
        }
        if (folder.size() > kMaxPathLength) {
            return {};  // no module of the system has a name this long
        }
        folder.assign(folder.size() * 2, L'\0');
    }
    // Keeps the separator, so "dir\app.exe" gives "dir\"; a name with no separator gives an empty
    // folder.
    const size_t slash = folder.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
}

const std::wstring& CPaintManagerUI::GetResourcePath() {
    return Process().resourcePath;
}

void CPaintManagerUI::SetResourcePath(const std::wstring& path) {
    Process().resourcePath = path;
    // Ends the path with a separator so that file names can be appended directly; an empty path
    // stays empty.
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/') {
        Process().resourcePath += L'\\';
    }
}

void CPaintManagerUI::UseSevenZipPackage(bool use) {
    ResourcePackage::UseSevenZip(use);
}

void CPaintManagerUI::SetSevenZipReader(const PackageReader* reader) {
    ResourcePackage::SetSevenZipReader(reader);
}

bool CPaintManagerUI::IsSevenZipPackageUsed() {
    return ResourcePackage::UsesSevenZip();
}

// Only the package and the strings are dropped; the instance and the resource path stay as set.
void CPaintManagerUI::Term() {
    ResourcePackage::Close();
    Process().strings.clear();
}

void CPaintManagerUI::AddMultiLanguageString(int id, const std::wstring& text) {
    // Adding an id again replaces its text.
    Process().strings[id] = text;
}

// The pointer refers into the map and stays valid until Term clears it.
const std::wstring* CPaintManagerUI::GetMultiLanguageString(int id) {
    const auto found = Process().strings.find(id);
    return found != Process().strings.end() ? &found->second : nullptr;
}

// Replaces each %[id] token with the string of that id. With string 12 set to "there", "Hi %[12]!"
// gives "Hi there!". A "%[" with no later ']' ends the scan, and the rest is copied unchanged.
std::wstring CPaintManagerUI::ResolveMultiLanguage(const std::wstring& text) {
    std::wstring result;
    size_t pos = 0;
    while (true) {
        const size_t open = text.find(L"%[", pos);
        const size_t close = open == std::wstring::npos ? std::wstring::npos : text.find(L']', open + 2);
        if (close == std::wstring::npos) {
            result.append(text, pos, std::wstring::npos);
            return result;
        }
        result.append(text, pos, open - pos);
        const std::wstring id = text.substr(open + 2, close - open - 2);
        // Only all-digit ids are looked up; "%[x]" is kept as written.
        const bool numeric = !id.empty() && id.find_first_not_of(L"0123456789") == std::wstring::npos;
        const std::wstring* string = numeric ? GetMultiLanguageString(_wtoi(id.c_str())) : nullptr;
        // An unknown token stays as written, so a missing string is visible in the window.
        result.append(string != nullptr ? *string : text.substr(open, close - open + 1));
        pos = close + 1;
    }
}

bool CPaintManagerUI::TranslateMessage(const MSG* msg) {
    if (msg == nullptr) {
        return false;
    }
    // Climbs from the message's window through its parents. The first window that has a manager
    // decides: its filters run in order, and the first one that sets handled makes the call return
    // true. If none does, the result is false and ancestors are not asked.
    for (HWND window = msg->hwnd; window != nullptr; window = GetParent(window)) {
        // Copies: a filter may end a window and with it its manager.
        const std::vector<CPaintManagerUI*> managers = Process().managers;
        for (CPaintManagerUI* manager : managers) {
            if (manager->window_ != window) {
                continue;
            }
            const std::vector<IMessageFilterUI*> filters = manager->preFilters_;
            for (IMessageFilterUI* filter : filters) {
                bool handled = false;
                filter->PreFilterMessage(msg->message, msg->wParam, msg->lParam, handled);
                if (handled) {
                    return true;
                }
            }
            return false;
        }
        // For a top-level window GetParent returns the owner, so the walk stops here and never
        // reaches another window's manager.
        if ((GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) == 0) {
            break;
        }
    }
    return false;
}

// ---- per window ----

CPaintManagerUI::CPaintManagerUI() {
    // Starts from the system message font, with its size taken from the absolute height. If that
    // fails, a Tahoma font is made.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        systemFont_.hFont.Reset(CreateFontIndirectW(&metrics.lfMessageFont));
        systemFont_.name = metrics.lfMessageFont.lfFaceName;
        systemFont_.size = std::abs(metrics.lfMessageFont.lfHeight);
    }
    if (!systemFont_.hFont) {
        systemFont_.hFont = CreateSkinFont(L"Tahoma", 12, false, false, false);
    }
}

CPaintManagerUI::~CPaintManagerUI() {
    Unregister();
}

void CPaintManagerUI::Init(HWND hWnd) {
    // Unregistering first kills the timers on any earlier window and keeps the manager from being
    // listed twice.
    Unregister();
    window_ = hWnd;
    if (window_ != nullptr) {
        Process().managers.push_back(this);
    }
}

// Window timers can be killed only while the window is known; the timer records are cleared either
// way.
void CPaintManagerUI::Unregister() {
    if (window_ != nullptr) {
        for (const TimerInfo& timer : timers_) {
            ::KillTimer(window_, timer.localId);
        }
    }
    timers_.clear();
    auto& managers = Process().managers;
    managers.erase(std::remove(managers.begin(), managers.end(), this), managers.end());
    hover_ = captured_ = nullptr;
    window_ = nullptr;
}

// Takes ownership of the tree. Hover and capture are cleared because they may point into the old
// tree, and layout is forced at once.
void CPaintManagerUI::AttachDialog(std::unique_ptr<CControlUI> root) {
    root_ = std::move(root);
    hover_ = captured_ = nullptr;
    if (root_) {
        root_->SetManager(this, nullptr);
    }
    needUpdate_ = true;
    UpdateLayout();
    if (window_ != nullptr) {
        InvalidateRect(window_, nullptr, FALSE);
    }
}

CControlUI* CPaintManagerUI::FindControl(const std::wstring& name) const {
    return root_ ? root_->FindControlByName(name) : nullptr;
}

// Lays out first, so the hit test uses current positions.
CControlUI* CPaintManagerUI::FindControl(POINT pt) {
    UpdateLayout();
    return root_ ? root_->FindControl(pt) : nullptr;
}

// Climbs from the deepest control under the point to the first one that takes mouse events.
CControlUI* CPaintManagerUI::FindMouseTarget(POINT pt) {
    for (CControlUI* control = FindControl(pt); control != nullptr; control = control->GetParent()) {
        if (control->IsMouseTarget()) {
            return control;
        }
    }
    return nullptr;
}

// A null or already present listener is refused with false.
bool CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
    if (notifier == nullptr || std::find(notifiers_.begin(), notifiers_.end(), notifier) != notifiers_.end()) {
        return false;
    }
    notifiers_.push_back(notifier);
    return true;
}

bool CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) {
    const auto found = std::find(notifiers_.begin(), notifiers_.end(), notifier);
    if (found == notifiers_.end()) {
        return false;
    }
    notifiers_.erase(found);
    return true;
}

// The mouse point is in client coordinates when a window is set, and in screen coordinates
// otherwise.
void CPaintManagerUI::SendNotify(CControlUI* sender, LPCWSTR type, WPARAM wParam, LPARAM lParam) {
    TNotifyUI msg;
    msg.sType = type;
    msg.pSender = sender;
    msg.dwTimestamp = GetTickCount();
    msg.wParam = wParam;
    msg.lParam = lParam;
    GetCursorPos(&msg.ptMouse);
    if (window_ != nullptr) {
        ScreenToClient(window_, &msg.ptMouse);
    }
    // Copy: a listener may add or remove listeners.
    const std::vector<INotifyUI*> notifiers = notifiers_;
    for (INotifyUI* notifier : notifiers) {
        notifier->OnNotification(msg);
    }
}

bool CPaintManagerUI::AddPreMessageFilter(IMessageFilterUI* filter) {
    if (filter == nullptr || std::find(preFilters_.begin(), preFilters_.end(), filter) != preFilters_.end()) {
        return false;
    }
    preFilters_.push_back(filter);
    return true;
}

bool CPaintManagerUI::RemovePreMessageFilter(IMessageFilterUI* filter) {
    const auto found = std::find(preFilters_.begin(), preFilters_.end(), filter);
    if (found == preFilters_.end()) {
        return false;
    }
    preFilters_.erase(found);
    return true;
}

// Timers are keyed by control and id, and each pair gets its own window timer id. Setting an
// existing pair again re-arms it with the new interval. An id taken by a failed ::SetTimer is not
// used again.
bool CPaintManagerUI::SetTimer(CControlUI* control, UINT id, UINT elapse) {
    if (window_ == nullptr || control == nullptr) {
        return false;
    }
    for (const TimerInfo& timer : timers_) {
        if (timer.control == control && timer.id == id) {
            return ::SetTimer(window_, timer.localId, elapse, nullptr) != 0;
        }
    }
    const UINT_PTR localId = nextTimerId_++;
    if (::SetTimer(window_, localId, elapse, nullptr) == 0) {
        return false;
    }
    timers_.push_back(TimerInfo{control, id, localId});
    return true;
}

bool CPaintManagerUI::KillTimer(CControlUI* control, UINT id) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->control == control && it->id == id) {
            if (window_ != nullptr) {
                ::KillTimer(window_, it->localId);
            }
            timers_.erase(it);
            return true;
        }
    }
    return false;
}

// Removes every timer of the control; erase returns the next entry, so none is skipped.
void CPaintManagerUI::KillTimer(CControlUI* control) {
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->control == control) {
            if (window_ != nullptr) {
                ::KillTimer(window_, it->localId);
            }
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
}

void CPaintManagerUI::NeedUpdate() {
    needUpdate_ = true;
    if (window_ != nullptr) {
        InvalidateRect(window_, nullptr, FALSE);
    }
}

void CPaintManagerUI::Invalidate(const RECT& rc) {
    if (window_ != nullptr) {
        InvalidateRect(window_, &rc, FALSE);
    }
}

// Without a window the tree is laid out in initSize_ from the origin.
void CPaintManagerUI::UpdateLayout() {
    if (!needUpdate_ || !root_) {
        return;
    }
    needUpdate_ = false;
    RECT client{};
    if (window_ != nullptr) {
        GetClientRect(window_, &client);
    } else {
        client = RECT{0, 0, initSize_.cx, initSize_.cy};
    }
    root_->SetPos(client);
}

void CPaintManagerUI::SetInitSize(int cx, int cy) {
    initSize_ = SIZE{cx, cy};
    // The size is stored in any case for window-less layout; the window is resized only when both
    // sides are positive.
    if (window_ != nullptr && cx > 0 && cy > 0) {
        SetWindowPos(window_, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    }
}

void CPaintManagerUI::AddWindowCustomAttribute(const std::wstring& name, const std::wstring& value) {
    customAttributes_[name] = value;
}

// The pointer stays valid until that attribute is set again.
LPCWSTR CPaintManagerUI::GetWindowCustomAttribute(const std::wstring& name) const {
    const auto found = customAttributes_.find(name);
    return found != customAttributes_.end() ? found->second.c_str() : nullptr;
}

// If the font cannot be made, for example when the name has LF_FACESIZE characters or more, the
// earlier font of that id stays.
void CPaintManagerUI::AddFont(int id, const std::wstring& name, int size, bool bold, bool underline, bool italic,
                              bool isDefault) {
    TFontInfo info;
    info.hFont = CreateSkinFont(name, size, bold, underline, italic);
    if (!info.hFont) {
        return;
    }
    info.name = name;
    info.size = size;
    info.bold = bold;
    info.underline = underline;
    info.italic = italic;
    fonts_[id] = std::move(info);
    if (isDefault) {
        defaultFontId_ = id;
    }
}

// Falls back from the id to the default font, then to the system font, so it never returns null.
const TFontInfo* CPaintManagerUI::GetFontInfo(int id) const {
    auto found = fonts_.find(id);
    if (found == fonts_.end()) {
        found = fonts_.find(defaultFontId_);
    }
    return found != fonts_.end() ? &found->second : &systemFont_;
}

HFONT CPaintManagerUI::GetFont(int id) const {
    return GetFontInfo(id)->hFont.Get();
}

// Caches every name with the result of its load, a null one included.
const TImageInfo* CPaintManagerUI::GetImage(const std::wstring& name) {
    const auto found = images_.find(name);
    if (found != images_.end()) {
        return found->second.get();
    }
    // A failed load is remembered too, so a missing image is not looked for on every paint.
    auto& slot = images_[name];
    slot = CRenderEngine::LoadSkinImage(name);
    return slot.get();
}

// ---- messages ----

bool CPaintManagerUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
    if (window_ == nullptr) {
        return false;
    }
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (uMsg) {
    case WM_ERASEBKGND:
        // Reports the background as erased, since Paint covers the whole client area itself.
        lRes = 1;
        return true;
    case WM_PAINT:
        Paint();
        lRes = 0;
        return true;
    case WM_SIZE:
        needUpdate_ = true;
        UpdateLayout();
        InvalidateRect(window_, nullptr, FALSE);
        return false;
    case WM_TIMER:
        if (OnTimer(wParam)) {
            lRes = 0;
            return true;
        }
        return false;
    case WM_MOUSEMOVE:
        OnMouseMove(pt);
        return false;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnButtonDown(pt);
        return false;
    case WM_LBUTTONUP:
        OnButtonUp(pt);
        return false;
    case WM_CAPTURECHANGED:
        // lParam is the window that gains the capture, so capture staying with this window is
        // ignored.
        if (reinterpret_cast<HWND>(lParam) != window_) {
            OnCaptureLost();
        }
        return false;
    case WM_NCDESTROY:
        // The last message a window gets, so the manager stops using its handle here.
        Unregister();
        return false;
    default:
        return false;
    }
}

void CPaintManagerUI::Paint() {
    PAINTSTRUCT ps{};
    HDC screen = BeginPaint(window_, &ps);
    if (screen == nullptr) {
        return;
    }
    UpdateLayout();
    RECT client{};
    GetClientRect(window_, &client);
    const int width = client.right - client.left, height = client.bottom - client.top;
    // EndPaint still runs when nothing is drawn, which validates the update region.
    if (width > 0 && height > 0 && !IsRectEmpty(&ps.rcPaint)) {
        // Painted off screen first, so nothing flickers.
        void* bits = nullptr;
        BitmapHandle canvas = CRenderEngine::CreateDib32(screen, width, height, &bits);
        MemoryDC memory(screen);
        if (canvas && memory.Get() != nullptr) {
            ScopedSelect selected(memory.Get(), canvas.Get());
            // Opaque white covers the whole canvas before the controls paint.
            CRenderEngine::DrawColor(memory.Get(), client, 0xFFFFFFFF);
            if (root_) {
                root_->DoPaint(memory.Get(), ps.rcPaint);
            }
            // Only the update rectangle is copied; the canvas matches the client area, so source
            // and target coordinates are the same.
            BitBlt(screen, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
                   ps.rcPaint.bottom - ps.rcPaint.top, memory.Get(), ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
        }
    }
    EndPaint(window_, &ps);
}

void CPaintManagerUI::SendEvent(CControlUI* control, UIEventType type, POINT pt, WPARAM wParam) {
    TEventUI event;
    event.type = type;
    event.ptMouse = pt;
    event.wParam = wParam;
    control->DoEvent(event);
}

void CPaintManagerUI::OnMouseMove(POINT pt) {
    if (!trackingMouse_) {
        // Asked once per entry; WM_MOUSELEAVE resets the flag so the next move asks again.
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window_, HOVER_DEFAULT};
        trackingMouse_ = TrackMouseEvent(&track) != FALSE;
    }
    CControlUI* target = FindMouseTarget(pt);
    if (target == hover_) {
        return;
    }
    if (hover_ != nullptr) {
        SendEvent(hover_, UIEventType::kMouseLeave, pt);
    }
    hover_ = target;
    if (hover_ != nullptr) {
        SendEvent(hover_, UIEventType::kMouseEnter, pt);
    }
}

void CPaintManagerUI::OnMouseLeave() {
    trackingMouse_ = false;
    // While a press is held the capture keeps the hot state until the release.
    if (hover_ != nullptr && captured_ == nullptr) {
        SendEvent(hover_, UIEventType::kMouseLeave, POINT{-1, -1});
        hover_ = nullptr;
    }
}

void CPaintManagerUI::OnButtonDown(POINT pt) {
    CControlUI* target = FindMouseTarget(pt);
    if (target == nullptr) {
        return;
    }
    // Hover moves to the pressed control first, so its enter event comes before the press.
    if (target != hover_) {
        if (hover_ != nullptr) {
            SendEvent(hover_, UIEventType::kMouseLeave, pt);
        }
        hover_ = target;
        SendEvent(hover_, UIEventType::kMouseEnter, pt);
    }
    captured_ = target;
    // Capture makes the release reach this window even outside it.
    SetCapture(window_);
    SendEvent(target, UIEventType::kButtonDown, pt);
}

void CPaintManagerUI::OnButtonUp(POINT pt) {
    CControlUI* pressed = captured_;
    // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise send kCaptureLost to
    // the control being released.
    captured_ = nullptr;
    if (GetCapture() == window_) {
        ReleaseCapture();
    }
    if (pressed != nullptr) {
        SendEvent(pressed, UIEventType::kButtonUp, pt);
    }
}

void CPaintManagerUI::OnCaptureLost() {
    CControlUI* pressed = captured_;
    captured_ = nullptr;
    if (pressed != nullptr) {
        SendEvent(pressed, UIEventType::kCaptureLost, POINT{-1, -1});
    }
}

bool CPaintManagerUI::OnTimer(UINT_PTR localId) {
    for (const TimerInfo& timer : timers_) {
        if (timer.localId == localId) {
            // The notification may kill this timer, so the values are taken first.
            CControlUI* control = timer.control;
            const UINT id = timer.id;
            SendNotify(control, kNotifyTimer, id, 0);
            // Returns right after the notification, so the loop never continues over a vector the
            // listener may have changed.
            return true;
        }
    }
    return false;
}

}  // namespace DuiLib
