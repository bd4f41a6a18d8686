#pragma once
// The base of every control: name, text, place in the layout, background, border and the
// mouse and timer events that the paint manager delivers.
#include <windows.h>

#include <string>

#include "windowkit/KitTypes.h"

namespace DuiLib {

class CPaintManagerUI;

class CControlUI {
public:
    CControlUI() = default;
    virtual ~CControlUI() = default;
    CControlUI(const CControlUI&) = delete;
    CControlUI& operator=(const CControlUI&) = delete;

    // The skin element name of the control's kind ("Control", "Button"...).
    virtual LPCWSTR GetClass() const { return L"Control"; }

    const std::wstring& GetName() const { return name_; }
    void SetName(const std::wstring& name) { name_ = name; }
    const std::wstring& GetText() const { return text_; }
    virtual void SetText(const std::wstring& text);

    CPaintManagerUI* GetManager() const { return manager_; }
    CControlUI* GetParent() const { return parent_; }
    // Attaches the control (and its children) to a window's manager.
    virtual void SetManager(CPaintManagerUI* manager, CControlUI* parent);

    const RECT& GetPos() const { return pos_; }
    // Places the control; containers lay out their children inside.
    virtual void SetPos(const RECT& rc);
    // The size the control asks of its layout; 0 in a dimension takes what the layout gives.
    virtual SIZE EstimateSize(SIZE available) const;

    int GetFixedWidth() const { return fixedWidth_; }
    void SetFixedWidth(int width);
    int GetFixedHeight() const { return fixedHeight_; }
    void SetFixedHeight(int height);
    // Space kept around the control inside its layout.
    const RECT& GetPadding() const { return padding_; }
    void SetPadding(const RECT& padding);

    bool IsVisible() const { return visible_; }
    virtual void SetVisible(bool visible);
    bool IsEnabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);

    DWORD GetBkColor() const { return bkColor_; }
    void SetBkColor(DWORD color);
    const std::wstring& GetBkImage() const { return bkImage_; }
    void SetBkImage(const std::wstring& image);
    void SetBorderSize(int size);
    void SetBorderColor(DWORD color);

    // Applies one skin attribute; unknown names are ignored.
    virtual void SetAttribute(const std::wstring& name, const std::wstring& value);

    // The deepest visible control whose rectangle holds `pt` (client coordinates), or nullptr.
    virtual CControlUI* FindControl(POINT pt);
    // This control or the first descendant of that name, or nullptr.
    virtual CControlUI* FindControlByName(const std::wstring& name);
    // Whether the control takes mouse presses itself (the caption stays draggable elsewhere).
    virtual bool IsMouseTarget() const { return false; }

    virtual void DoEvent(TEventUI& event);
    // Paints the part of the control that lies in `rcPaint`.
    virtual void DoPaint(HDC hDC, const RECT& rcPaint);

    // Repaints the control's rectangle.
    void Invalidate();
    // Asks the window for a new layout (size or visibility changed).
    void NeedUpdate();

protected:
    virtual void PaintBkColor(HDC hDC);
    virtual void PaintBkImage(HDC hDC, const RECT& rcPaint);
    virtual void PaintStatusImage(HDC hDC, const RECT& rcPaint);
    virtual void PaintText(HDC hDC);
    virtual void PaintBorder(HDC hDC);
    // Draws an image descriptor over the whole control; false when it cannot be drawn.
    bool DrawImage(HDC hDC, const RECT& rcPaint, const std::wstring& image);

    CPaintManagerUI* manager_ = nullptr;
    CControlUI* parent_ = nullptr;
    RECT pos_{};

private:
    std::wstring name_;
    std::wstring text_;
    int fixedWidth_ = 0;
    int fixedHeight_ = 0;
    RECT padding_{};
    bool visible_ = true;
    bool enabled_ = true;
    DWORD bkColor_ = 0;
    std::wstring bkImage_;
    int borderSize_ = 0;
    DWORD borderColor_ = 0;
};

}  // namespace DuiLib
