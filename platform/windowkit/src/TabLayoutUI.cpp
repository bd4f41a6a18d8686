#include "windowkit/TabLayoutUI.h"

#include "AttributeText.h"
#include "windowkit/PaintManagerUI.h"

namespace DuiLib {

bool CTabLayoutUI::SelectItem(int index) {
    if (index < 0 || index >= GetCount()) {
        return false;
    }
    if (index == curSel_) {
        return true;
    }
    const int old = curSel_;
    curSel_ = index;
    NeedUpdate();
    Invalidate();
    if (manager_ != nullptr) {
        manager_->SendNotify(this, kNotifyTabSelect, static_cast<WPARAM>(curSel_), static_cast<LPARAM>(old));
    }
    return true;
}

void CTabLayoutUI::SetPos(const RECT& rc) {
    // Every page gets the whole inner rectangle, so switching pages needs no new layout.
    CContainerUI::SetPos(rc);
}

void CTabLayoutUI::SetAttribute(const std::wstring& name, const std::wstring& value) {
    if (name == L"selectedid") {
        // Pages are added after the attributes, so the index is taken as it is.
        curSel_ = ParseInt(value);
    } else {
        CContainerUI::SetAttribute(name, value);
    }
}

bool CTabLayoutUI::IsItemShown(int index) const {
    return index == curSel_ && CContainerUI::IsItemShown(index);
}

}  // namespace DuiLib
