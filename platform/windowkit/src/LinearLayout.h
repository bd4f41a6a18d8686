#pragma once
#include <windows.h>

#include <memory>
#include <vector>

#include "windowkit/ControlUI.h"

namespace DuiLib {

// Places the visible controls one after the other along one axis inside `inner`: a control with
// a fixed size along the axis keeps it, the others share what is left equally (the last one
// takes the remainder); across the axis a control fills the line unless it has a fixed size.
// Paddings and `childPadding` between neighbours stay free.
void LayoutLine(const std::vector<std::unique_ptr<CControlUI>>& items, const RECT& inner, int childPadding,
                bool vertical);

}  // namespace DuiLib
