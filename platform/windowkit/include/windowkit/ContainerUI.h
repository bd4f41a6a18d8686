#pragma once
// A control that owns child controls; the layouts derive from it.
#include <memory>
#include <vector>

#include "windowkit/ControlUI.h"

namespace DuiLib {

class CContainerUI : public CControlUI {
public:
    LPCWSTR GetClass() const override { return L"Container"; }

    // Takes ownership of `control` and appends it.
    CControlUI* Add(std::unique_ptr<CControlUI> control);
    int GetCount() const { return static_cast<int>(items_.size()); }
    CControlUI* GetItemAt(int index) const;
    int GetItemIndex(const CControlUI* control) const;

    // Space between the container's edges and its children.
    const RECT& GetInset() const { return inset_; }
    void SetInset(const RECT& inset);
    // Space between two neighbouring children.
    int GetChildPadding() const { return childPadding_; }
    void SetChildPadding(int padding);

    void SetManager(CPaintManagerUI* manager, CControlUI* parent) override;
    void SetPos(const RECT& rc) override;
    void SetAttribute(const std::wstring& name, const std::wstring& value) override;
    CControlUI* FindControl(POINT pt) override;
    CControlUI* FindControlByName(const std::wstring& name) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;

protected:
    // The rectangle inside the inset.
    RECT InnerRect(const RECT& rc) const;
    // Whether child `index` takes part in painting and mouse search.
    virtual bool IsItemShown(int index) const;

    std::vector<std::unique_ptr<CControlUI>> items_;

private:
    RECT inset_{};
    int childPadding_ = 0;
};

}  // namespace DuiLib
