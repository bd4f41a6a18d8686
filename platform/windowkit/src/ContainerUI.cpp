/*
 * A container that owns its children and gives each one its paint manager and itself as parent. It
 * places every child over its own rectangle minus the inset, then minus that child's padding. Hit
 * tests, name lookups and painting are passed down the tree. Layout changes ask the manager for an
 * update rather than laying out at once.
 */
#include "windowkit/ContainerUI.h"

#include "AttributeText.h"

namespace DuiLib {

CControlUI* CContainerUI::Add(std::unique_ptr<CControlUI> control) {
    // A null control is ignored and gives null, so a builder's result can be passed in unchecked.
    if (!control) {
        return nullptr;
    }
    control->SetManager(manager_, this);
    items_.push_back(std::move(control));
    NeedUpdate();
    // The returned pointer stays owned by the container.
    return items_.back().get();
}

CControlUI* CContainerUI::GetItemAt(int index) const {
    // Out-of-range indexes, negative ones included, give null.
    return index >= 0 && index < GetCount() ? items_[static_cast<size_t>(index)].get() : nullptr;
}

int CContainerUI::GetItemIndex(const CControlUI* control) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (items_[static_cast<size_t>(i)].get() == control) {
            return i;
        }
    }
    // Only direct children are searched; a grandchild gives -1.
    return -1;
}

void CContainerUI::SetInset(const RECT& inset) {
    inset_ = inset;
    NeedUpdate();
}

void CContainerUI::SetChildPadding(int padding) {
    childPadding_ = padding;
    NeedUpdate();
}

void CContainerUI::SetManager(CPaintManagerUI* manager, CControlUI* parent) {
    CControlUI::SetManager(manager, parent);
    // SetManager is virtual, so this reaches the whole subtree, including children added before
    // the container was attached.
    for (auto& item : items_) {
        item->SetManager(manager, this);
    }
}

RECT CContainerUI::InnerRect(const RECT& rc) const {
    return RECT{rc.left + inset_.left, rc.top + inset_.top, rc.right - inset_.right, rc.bottom - inset_.bottom};
}

void CContainerUI::SetPos(const RECT& rc) {
    CControlUI::SetPos(rc);
    const RECT inner = InnerRect(rc);
    for (auto& item : items_) {
        const RECT& padding = item->GetPadding();
        // Example: inner area (10,10,110,60) with child padding (5,0,5,0) gives the child
        // (15,10,105,60).
        item->SetPos(RECT{inner.left + padding.left, inner.top + padding.top, inner.right - padding.right,
                          inner.bottom - padding.bottom});
    }
}

void CContainerUI::SetAttribute(const std::wstring& name, const std::wstring& value) {
    if (name == L"inset") {
        SetInset(ParseRect(value));
    } else if (name == L"childpadding") {
        SetChildPadding(ParseInt(value));
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

bool CContainerUI::IsItemShown(int index) const {
    // No range check; callers pass indexes below GetCount.
    return items_[static_cast<size_t>(index)]->IsVisible();
}

CControlUI* CContainerUI::FindControl(POINT pt) {
    if (!IsVisible() || !PtInRect(&pos_, pt)) {
        return nullptr;
    }
    // Later children are painted over earlier ones, so they are asked first.
    for (int i = GetCount() - 1; i >= 0; --i) {
        if (IsItemShown(i)) {
            if (CControlUI* found = items_[static_cast<size_t>(i)]->FindControl(pt)) {
                return found;
            }
        }
    }
    // When the point is inside but no shown child claims it, the container itself is the hit.
    return this;
}

CControlUI* CContainerUI::FindControlByName(const std::wstring& name) {
    // Search is pre-order: this container's own name first, then each child subtree in order, and
    // the first match wins.
    if (CControlUI* self = CControlUI::FindControlByName(name)) {
        return self;
    }
    for (auto& item : items_) {
        if (CControlUI* found = item->FindControlByName(name)) {
            return found;
        }
    }
    return nullptr;
}

void CContainerUI::DoPaint(HDC hDC, const RECT& rcPaint) {
    RECT visible{};
    if (!IntersectRect(&visible, &rcPaint, &pos_)) {
        return;
    }
    CControlUI::DoPaint(hDC, rcPaint);
    for (int i = 0; i < GetCount(); ++i) {
        if (IsItemShown(i)) {
            // Children receive the dirty area already cut to this container's rectangle.
            items_[static_cast<size_t>(i)]->DoPaint(hDC, visible);
        }
    }
}

}  // namespace DuiLib
