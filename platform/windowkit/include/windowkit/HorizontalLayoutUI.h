#pragma once
#include "windowkit/ContainerUI.h"

namespace DuiLib {

// Places its visible children from left to right; the horizontal twin of CVerticalLayoutUI.
class CHorizontalLayoutUI : public CContainerUI {
public:
    LPCWSTR GetClass() const override { return L"HorizontalLayout"; }
    void SetPos(const RECT& rc) override;
};

}  // namespace DuiLib
