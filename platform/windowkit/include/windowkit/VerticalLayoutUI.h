#pragma once
#include "windowkit/ContainerUI.h"

namespace DuiLib {

// Stacks its visible children from top to bottom. Children with a fixed height keep it; the
// others share the height that is left equally. A child is as wide as the layout unless it has
// a fixed width; paddings and the child padding are kept free.
class CVerticalLayoutUI : public CContainerUI {
public:
    LPCWSTR GetClass() const override { return L"VerticalLayout"; }
    void SetPos(const RECT& rc) override;
};

}  // namespace DuiLib
