/*
 * Forwards private members of CWndShadow through static functions, so tests can run the shadow's
 * drawing steps and read its pending-redraw flag and its owner lookup. This compiles only while
 * CWndShadow grants this struct access.
 */
#pragma once
// Reaches the shadow's private state that its tests check.
#include "WndShadow.h"

struct WndShadowTestAccess {
    static void ComputeSoftShadow(const CWndShadow& shadow, uint32_t* pixels, HWND owner, const RECT& ownerRect) {
        shadow.ComputeSoftShadow(pixels, owner, ownerRect);
    }
    static void DrawShadowImage(const CWndShadow& shadow, HDC dc, SIZE size) { shadow.DrawShadowImage(dc, size); }
    static bool RedrawPending(const CWndShadow& shadow) { return shadow.redrawPending_; }
    static int LookupShadowIndex(HWND owner) { return CWndShadow::LookupShadowIndex(owner); }
    static CWndShadow* LookupShadow(HWND owner) { return CWndShadow::LookupShadow(owner); }
};
