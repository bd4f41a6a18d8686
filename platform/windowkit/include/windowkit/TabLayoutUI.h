#pragma once
#include "windowkit/ContainerUI.h"

namespace DuiLib {

// Shows one of its children, the current page, over its whole inner rectangle.
class CTabLayoutUI : public CContainerUI {
public:
    LPCWSTR GetClass() const override { return L"TabLayout"; }

    int GetCurSel() const { return curSel_; }
    // Shows page `index` and raises "tabselect" with the new index as first and the old one as
    // second parameter. Selecting the current page changes nothing; an index out of range is
    // refused.
    bool SelectItem(int index);

    void SetPos(const RECT& rc) override;
    void SetAttribute(const std::wstring& name, const std::wstring& value) override;

protected:
    bool IsItemShown(int index) const override;

private:
    int curSel_ = 0;
};

}  // namespace DuiLib
