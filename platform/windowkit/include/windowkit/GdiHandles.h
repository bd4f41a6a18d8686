#pragma once
// Move-only owners of the GDI objects that the kit creates.
#include <windows.h>

#include "win32/UniqueResource.h"
#include "win32/WindowDC.h"

namespace DuiLib {

// A GDI object (bitmap, font, brush, pen, region), deleted with DeleteObject.
template <typename T>
struct GdiObjectTraits {
    using Type = T;
    static T Empty() { return nullptr; }
    static bool IsEmpty(T handle) { return handle == nullptr; }
    static void Close(T handle) { DeleteObject(handle); }
};
template <typename T>
using GdiObject = win32::UniqueResource<GdiObjectTraits<T>>;

using BitmapHandle = GdiObject<HBITMAP>;
using FontHandle = GdiObject<HFONT>;
using BrushHandle = GdiObject<HBRUSH>;
using PenHandle = GdiObject<HPEN>;
using RegionHandle = GdiObject<HRGN>;

// A memory device context, deleted on destruction.
class MemoryDC {
public:
    explicit MemoryDC(HDC compatibleWith) : dc_(CreateCompatibleDC(compatibleWith)) {}
    ~MemoryDC() {
        if (dc_ != nullptr) {
            DeleteDC(dc_);
        }
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    HDC Get() const { return dc_; }

private:
    HDC dc_;
};

// Selects an object into a DC and selects the previous one back on destruction.
class ScopedSelect {
public:
    ScopedSelect(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~ScopedSelect() { SelectObject(dc_, previous_); }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// A window's DC from GetDC, released on destruction.
using WindowDC = win32::WindowDC;

// Saves the DC state (clip region above all) and restores it on destruction.
class ScopedDCState {
public:
    explicit ScopedDCState(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
    ~ScopedDCState() { RestoreDC(dc_, saved_); }
    ScopedDCState(const ScopedDCState&) = delete;
    ScopedDCState& operator=(const ScopedDCState&) = delete;

private:
    HDC dc_;
    int saved_;
};

}  // namespace DuiLib
