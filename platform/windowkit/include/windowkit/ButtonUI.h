#pragma once
#include "windowkit/LabelUI.h"

namespace DuiLib {

// A label that takes clicks: images and text colours for the normal, hot, pushed and disabled
// states, and "click" when the left button is released over the control it was pressed on.
class CButtonUI : public CLabelUI {
public:
    CButtonUI();
    LPCWSTR GetClass() const override { return L"Button"; }

    bool IsHot() const { return hot_; }
    bool IsPushed() const { return pushed_; }

    void SetNormalImage(const std::wstring& image);
    void SetHotImage(const std::wstring& image);
    void SetPushedImage(const std::wstring& image);
    void SetDisabledImage(const std::wstring& image);

    bool IsMouseTarget() const override { return IsEnabled(); }
    void SetEnabled(bool enabled) override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(const std::wstring& name, const std::wstring& value) override;

protected:
    void PaintStatusImage(HDC hDC, const RECT& rcPaint) override;
    DWORD CurrentTextColor() const override;

private:
    bool hot_ = false;
    bool pushed_ = false;
    std::wstring normalImage_;
    std::wstring hotImage_;
    std::wstring pushedImage_;
    std::wstring disabledImage_;
    DWORD hotTextColor_ = 0;
    DWORD pushedTextColor_ = 0;
};

}  // namespace DuiLib
