#pragma once
// What a compositing desktop shows of a window with its shadow over an owner, drawn from the
// windows' own pixels: under Xvfb without a compositor the layered shadow shows black instead.
#include <windows.h>

#include <string>

class CWndShadow;

// Draws `owner`, the shadow of `box` as the shadow computes it, and `box` on top into a PNG
// file; false when a step fails.
bool WriteCompositeShot(HWND owner, HWND box, const CWndShadow& shadow, const std::wstring& pngPath);
