#include "DuiFrame.h"

#include "SkinNumbers.h"

#include <cwchar>

namespace DuiLib {

CDuiFrame::CDuiFrame(const FrameDescription& description)
    : m_resourceType(description.ResourceType),
      m_resourceId(description.ResourceId),
      m_skinFolder(description.SkinFolder),
      m_skinFile(description.SkinFile),
      m_windowClass(description.WindowClass) {}

CDuiFrame::~CDuiFrame() {
    // The shadow's hook uses m_shadow until the window's last message, so a window still open
    // goes now, before the members.
    if (IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
}

LPCWSTR CDuiFrame::QueryWindowClass() const { return m_windowClass.c_str(); }

std::wstring CDuiFrame::QuerySkinFolder() { return m_skinFolder; }

std::wstring CDuiFrame::QuerySkinFile() { return m_skinFile; }

int CDuiFrame::QueryResourceType() { return m_resourceType; }

int CDuiFrame::QueryResourceId() { return m_resourceId; }

LRESULT CDuiFrame::PreFilterMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = false;
    if (uMsg == WM_KEYDOWN && wParam == VK_ESCAPE) {
        handled = true;  // a window of this program never closes on Escape
        return 0;
    }
    return WindowImplBase::PreFilterMessage(uMsg, wParam, lParam, handled);
}

void CDuiFrame::OnSkinLoaded() {
    // The skin draws its own caption; the system frame and maximising have no place in it.
    const LONG_PTR style = GetWindowLongPtrW(m_hWnd, GWL_STYLE);
    SetWindowLongPtrW(m_hWnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION | WS_MAXIMIZEBOX));

    const LPCWSTR showShadow = m_pm.GetWindowCustomAttribute(L"showshadow");
    if (showShadow == nullptr || _wcsicmp(showShadow, L"true") != 0) return;
    m_shadow.AttachShadow(m_hWnd);
    ConfigureShadow();
}

// Each setter keeps its earlier value when it refuses one; the results are of no further use.
void CDuiFrame::ConfigureShadow() {
    using namespace skin_numbers;
    auto attribute = [this](const wchar_t* name) { return m_pm.GetWindowCustomAttribute(name); };

    if (const LPCWSTR image = attribute(L"shadowimage")) {
        // Without corners the image is laid over the owner itself.
        std::array<int, 4> corner{};
        if (const LPCWSTR text = attribute(L"shadowcorner")) corner = ReadNumbers<4>(text);
        std::array<int, 4> hole = corner;
        if (const LPCWSTR text = attribute(L"shadowholeoffset")) hole = ReadNumbers<4>(text);
        m_shadow.SetShadowImage(image, RECT{corner[0], corner[1], corner[2], corner[3]},
                                RECT{hole[0], hole[1], hole[2], hole[3]});
    }
    if (const LPCWSTR text = attribute(L"shadowsize")) m_shadow.SetShadowSize(ReadNumber(text));
    if (const LPCWSTR text = attribute(L"shadowsharpness")) {
        m_shadow.SetShadowSharpness(static_cast<unsigned int>(ReadNumber(text)));
    }
    if (const LPCWSTR text = attribute(L"shadowdarkness")) {
        m_shadow.SetShadowDarkness(static_cast<unsigned int>(ReadNumber(text)));
    }
    if (const LPCWSTR text = attribute(L"shadowposition")) {
        const std::array<int, 2> position = ReadNumbers<2>(text);
        m_shadow.SetShadowPosition(position[0], position[1]);
    }
    if (const LPCWSTR text = attribute(L"shadowcolor")) m_shadow.SetShadowColor(ReadColor(text));
}

}  // namespace DuiLib
