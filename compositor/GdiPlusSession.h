/*
 * Starts GDI+ when the object is built and shuts it down when it is destroyed. A failed start
 * leaves the token 0, which also marks that no shutdown is due.
 */
#pragma once
#include <windows.h>
#include <gdiplus.h>

namespace mattivo {

// GDI+ started for the lifetime of the object.
class GdiPlusSession {
public:
    GdiPlusSession() {
        Gdiplus::GdiplusStartupInput input;
        if (Gdiplus::GdiplusStartup(&token_, &input, nullptr) != Gdiplus::Ok) token_ = 0;
    }
    ~GdiPlusSession() {
        if (token_ != 0) Gdiplus::GdiplusShutdown(token_);
    }
    GdiPlusSession(const GdiPlusSession&) = delete;
    GdiPlusSession& operator=(const GdiPlusSession&) = delete;

private:
    ULONG_PTR token_ = 0;
};

}  // namespace mattivo
