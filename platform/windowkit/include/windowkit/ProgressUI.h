#pragma once
#include "windowkit/LabelUI.h"

namespace DuiLib {

// A horizontal progress bar: the background image, and over it the fore image for the part
// from the minimum up to the value. A stretched fore image is fitted into that part; otherwise
// it is laid over the whole bar and only that part of it shows.
class CProgressUI : public CLabelUI {
public:
    LPCWSTR GetClass() const override { return L"Progress"; }

    int GetMinValue() const { return min_; }
    void SetMinValue(int value);
    int GetMaxValue() const { return max_; }
    void SetMaxValue(int value);
    int GetValue() const { return value_; }
    // Keeps the value within the range.
    void SetValue(int value);
    const std::wstring& GetForeImage() const { return foreImage_; }
    void SetForeImage(const std::wstring& image);
    bool IsStretchForeImage() const { return stretchFore_; }
    void SetStretchForeImage(bool stretch);

    void SetAttribute(const std::wstring& name, const std::wstring& value) override;

protected:
    void PaintStatusImage(HDC hDC, const RECT& rcPaint) override;

private:
    int min_ = 0;
    int max_ = 100;
    int value_ = 0;
    std::wstring foreImage_;
    bool stretchFore_ = true;
};

}  // namespace DuiLib
