#pragma once
// Clearvo's window base: answers the kit's questions about the window class and the skin from
// a FrameDescription, trims the window style once the skin is built, gives the window the drop
// shadow that the skin asks for, and keeps Escape from closing the window.
#include <windows.h>

#include <string>

#include "FrameDescription.h"
#include "WndShadow.h"
#include "windowkit/WindowImplBase.h"

namespace DuiLib {

class CDuiFrame : public WindowImplBase {
public:
    explicit CDuiFrame(const FrameDescription& description);
    ~CDuiFrame() override;

    // Escape stops here; everything else goes to the kit's own pre-filter.
    LRESULT PreFilterMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled) override;

    const CWndShadow& Shadow() const { return m_shadow; }

protected:
    LPCWSTR QueryWindowClass() const override;
    // Style trimmed, then the shadow attached and configured when the skin's Window element
    // says "showshadow" "true". Derived windows call this first in their own hook.
    void OnSkinLoaded() override;
    std::wstring QuerySkinFolder() override;
    std::wstring QuerySkinFile() override;
    int QueryResourceType() override;
    int QueryResourceId() override;

private:
    void ConfigureShadow();

    int m_resourceType;
    int m_resourceId;
    std::wstring m_skinFolder;
    std::wstring m_skinFile;
    std::wstring m_windowClass;
    // Declared last: destroyed first, after the window and its hook are gone.
    CWndShadow m_shadow;
};

}  // namespace DuiLib
