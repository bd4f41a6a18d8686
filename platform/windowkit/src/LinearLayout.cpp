/*
 * Places a container's children one after the other along one axis. The vertical and horizontal
 * containers both store their own rectangle first, then hand their children to LayoutLine, and
 * differ only in the axis flag. LayoutLine makes two passes over the visible children. The first
 * sums the fixed sizes, paddings and gaps and counts the children with no size along the axis; the
 * second moves a cursor and places each child. Axis maps the main and cross extents onto RECT and
 * SIZE fields, so one routine serves both directions.
 */
#include "LinearLayout.h"

#include <algorithm>

#include "windowkit/HorizontalLayoutUI.h"
#include "windowkit/VerticalLayoutUI.h"

namespace DuiLib {
namespace {

// The rectangle's and a size's extents along (main) and across (cross) the axis.
struct Axis {
    // True makes y (cy, top/bottom) the main axis; false makes it x.
    bool vertical;
    LONG Main(SIZE s) const { return vertical ? s.cy : s.cx; }
    LONG Cross(SIZE s) const { return vertical ? s.cx : s.cy; }
    LONG Before(const RECT& r) const { return vertical ? r.top : r.left; }
    LONG After(const RECT& r) const { return vertical ? r.bottom : r.right; }
    LONG CrossBefore(const RECT& r) const { return vertical ? r.left : r.top; }
    LONG CrossAfter(const RECT& r) const { return vertical ? r.right : r.bottom; }
    // Takes coordinates in main/cross order and returns them in RECT order: vertically, main
    // 10..40 and cross 0..100 give {0, 10, 100, 40}.
    RECT Make(LONG mainStart, LONG mainEnd, LONG crossStart, LONG crossEnd) const {
        return vertical ? RECT{crossStart, mainStart, crossEnd, mainEnd} : RECT{mainStart, crossStart, mainEnd, crossEnd};
    }
};

}  // namespace

void LayoutLine(const std::vector<std::unique_ptr<CControlUI>>& items, const RECT& inner, int childPadding,
                bool vertical) {
    const Axis axis{vertical};
    const LONG mainSpace = axis.After(inner) - axis.Before(inner);
    const LONG crossSpace = axis.CrossAfter(inner) - axis.CrossBefore(inner);
    const SIZE available{inner.right - inner.left, inner.bottom - inner.top};

    LONG fixed = 0;
    int flexible = 0;
    int shown = 0;
    for (const auto& item : items) {
        if (!item->IsVisible()) {
            continue;
        }
        ++shown;
        // A size of zero or less marks the child flexible, but its paddings still count as fixed.
        const LONG size = axis.Main(item->EstimateSize(available));
        const RECT& padding = item->GetPadding();
        fixed += axis.Before(padding) + axis.After(padding) + size;
        if (size <= 0) {
            ++flexible;
        }
    }
    // Gaps lie only between shown children: three children with childPadding 4 add 8.
    if (shown > 1) {
        fixed += childPadding * (shown - 1);
    }
    // Space 100, fixed 39 and 3 flexible children give share 20 and remainder 1. When fixed
    // exceeds the space, flexible children get 0.
    const LONG share = flexible > 0 ? std::max<LONG>(0, mainSpace - fixed) / flexible : 0;
    LONG remainder = flexible > 0 ? std::max<LONG>(0, mainSpace - fixed) - share * flexible : 0;

    LONG cursor = axis.Before(inner);
    for (const auto& item : items) {
        if (!item->IsVisible()) {
            continue;
        }
        // Expects the same estimate as in the first pass, so that the flexible count and the
        // shares still match.
        const SIZE wanted = item->EstimateSize(available);
        const RECT& padding = item->GetPadding();
        LONG size = axis.Main(wanted);
        if (size <= 0) {
            size = share;
            // The count runs down, so the last flexible child takes the remainder.
            if (--flexible == 0) {
                size += remainder;
                remainder = 0;
            }
        }
        cursor += axis.Before(padding);
        const LONG crossStart = axis.CrossBefore(inner) + axis.CrossBefore(padding);
        LONG crossSize = axis.Cross(wanted);
        // With no cross size the child fills the line minus its cross paddings. A sized child
        // keeps its size from the cross start.
        if (crossSize <= 0) {
            crossSize = crossSpace - axis.CrossBefore(padding) - axis.CrossAfter(padding);
        }
        item->SetPos(axis.Make(cursor, cursor + size, crossStart, crossStart + crossSize));
        // Also adds a gap after the last child, which nothing uses.
        cursor += size + axis.After(padding) + childPadding;
    }
}

void CVerticalLayoutUI::SetPos(const RECT& rc) {
    CControlUI::SetPos(rc);
    LayoutLine(items_, InnerRect(rc), GetChildPadding(), true);
}

void CHorizontalLayoutUI::SetPos(const RECT& rc) {
    CControlUI::SetPos(rc);
    LayoutLine(items_, InnerRect(rc), GetChildPadding(), false);
}

}  // namespace DuiLib
