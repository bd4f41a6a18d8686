#pragma once
// The paint manager: one per window, it holds the window's control tree, fonts, images, the
// Window element's settings, notifiers, message pre-filters and control timers, paints the tree
// and turns mouse and timer messages into control events. Its static side holds the process's
// module instance, resource path, resource package and multi-language strings.
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "windowkit/ControlUI.h"
#include "windowkit/GdiHandles.h"
#include "windowkit/KitTypes.h"
#include "windowkit/PackageReader.h"
#include "windowkit/RenderEngine.h"

namespace DuiLib {

struct TFontInfo {
    FontHandle hFont;
    std::wstring name;
    int size = 0;
    bool bold = false;
    bool underline = false;
    bool italic = false;
};

class CPaintManagerUI {
public:
    CPaintManagerUI();
    ~CPaintManagerUI();
    CPaintManagerUI(const CPaintManagerUI&) = delete;
    CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

    // ---- process-wide ----
    static HINSTANCE GetInstance();
    static void SetInstance(HINSTANCE instance);
    // The folder of the instance's module, with a trailing backslash.
    static std::wstring GetInstancePath();
    // Folder of plain-file skins and images, with a trailing backslash; empty until set.
    static const std::wstring& GetResourcePath();
    static void SetResourcePath(const std::wstring& path);
    // Selects the 7z reader for resource packages instead of the zip reader.
    static void UseSevenZipPackage(bool use);
    // The 7z reader that UseSevenZipPackage selects: the kit carries none of its own, so the
    // program hands it one (null: none, and no package opens). It must outlive every package.
    static void SetSevenZipReader(const PackageReader* reader);
    static bool IsSevenZipPackageUsed();
    // Closes the resource package and frees what the kit keeps for the process.
    static void Term();

    // Multi-language strings: skin texts may hold "%[id]", which shows string `id`.
    static void AddMultiLanguageString(int id, const std::wstring& text);
    // Null when no string has that id.
    static const std::wstring* GetMultiLanguageString(int id);
    static std::wstring ResolveMultiLanguage(const std::wstring& text);

    // Runs the pre-filters of the kit window that `msg` is for (or of its nearest kit ancestor);
    // true when one of them handled it, and then the message must not be dispatched.
    static bool TranslateMessage(const MSG* msg);

    // ---- per window ----
    void Init(HWND hWnd);
    HWND GetPaintWindow() const { return window_; }

    // Takes the control tree that the builder made and lays it out.
    void AttachDialog(std::unique_ptr<CControlUI> root);
    CControlUI* GetRoot() const { return root_.get(); }
    CControlUI* FindControl(const std::wstring& name) const;
    // The deepest visible control at a client point.
    CControlUI* FindControl(POINT pt);
    // The control at a client point that takes mouse presses (a button), or nullptr.
    CControlUI* FindMouseTarget(POINT pt);

    bool AddNotifier(INotifyUI* notifier);
    bool RemoveNotifier(INotifyUI* notifier);
    // Delivers a notification to every notifier, in the order they were added.
    void SendNotify(CControlUI* sender, LPCWSTR type, WPARAM wParam = 0, LPARAM lParam = 0);
    bool AddPreMessageFilter(IMessageFilterUI* filter);
    bool RemovePreMessageFilter(IMessageFilterUI* filter);

    // A timer of `control`: every `elapse` ms the control raises "timer" with `id` as first
    // parameter. Starting an existing one restarts it.
    bool SetTimer(CControlUI* control, UINT id, UINT elapse);
    bool KillTimer(CControlUI* control, UINT id);
    void KillTimer(CControlUI* control);

    // Lays the tree out again before the next paint or mouse event.
    void NeedUpdate();
    void Invalidate(const RECT& rc);
    // Lays the tree out over the client area now when it is due.
    void UpdateLayout();

    // Window element settings.
    SIZE GetInitSize() const { return initSize_; }
    // Sizes the window to it when the window exists.
    void SetInitSize(int cx, int cy);
    // Caption area: left, top, right and bottom distances; "0,0,0,35" is the top 35 pixels.
    const RECT& GetCaptionRect() const { return caption_; }
    void SetCaptionRect(const RECT& caption) { caption_ = caption; }
    SIZE GetRoundCorner() const { return roundCorner_; }
    void SetRoundCorner(int cx, int cy) { roundCorner_ = SIZE{cx, cy}; }
    // Attributes of the Window element that the kit does not read itself.
    void AddWindowCustomAttribute(const std::wstring& name, const std::wstring& value);
    // Null when absent.
    LPCWSTR GetWindowCustomAttribute(const std::wstring& name) const;

    // Fonts by id; a missing id, or -1, gives the default font.
    void AddFont(int id, const std::wstring& name, int size, bool bold, bool underline, bool italic,
                 bool isDefault);
    HFONT GetFont(int id) const;
    const TFontInfo* GetFontInfo(int id) const;

    // An image loaded once per window and kept until the manager ends; null when it cannot load.
    const TImageInfo* GetImage(const std::wstring& name);

    // Handles the messages the kit acts on (paint, size, mouse, control timers); true when the
    // message is done and `lRes` is its answer.
    bool MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);

private:
    struct TimerInfo {
        CControlUI* control;
        UINT id;
        UINT_PTR localId;
    };

    void Paint();
    void OnMouseMove(POINT pt);
    void OnMouseLeave();
    void OnButtonDown(POINT pt);
    void OnButtonUp(POINT pt);
    void OnCaptureLost();
    bool OnTimer(UINT_PTR localId);
    void SendEvent(CControlUI* control, UIEventType type, POINT pt, WPARAM wParam = 0);
    void Unregister();

    HWND window_ = nullptr;
    std::unique_ptr<CControlUI> root_;
    bool needUpdate_ = false;
    std::vector<INotifyUI*> notifiers_;
    std::vector<IMessageFilterUI*> preFilters_;
    std::vector<TimerInfo> timers_;
    UINT_PTR nextTimerId_ = 0x1000;
    CControlUI* hover_ = nullptr;
    CControlUI* captured_ = nullptr;
    bool trackingMouse_ = false;
    SIZE initSize_{};
    RECT caption_{};
    SIZE roundCorner_{};
    std::map<std::wstring, std::wstring> customAttributes_;
    std::map<int, TFontInfo> fonts_;
    int defaultFontId_ = -1;
    TFontInfo systemFont_;
    std::map<std::wstring, std::unique_ptr<TImageInfo>> images_;
};

}  // namespace DuiLib
