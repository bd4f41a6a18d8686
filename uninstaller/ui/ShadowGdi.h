#pragma once
// Owners for the GDI objects of one shadow redraw.
#include <windows.h>

#include <utility>

namespace shadowgdi {

// A bitmap or region, deleted on destruction.
template <typename T>
class GdiObject {
public:
    explicit GdiObject(T handle = nullptr) : handle_(handle) {}
    ~GdiObject() {
        if (handle_ != nullptr) DeleteObject(handle_);
    }
    GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    GdiObject& operator=(GdiObject&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    T Get() const { return handle_; }

private:
    T handle_;
};

// A memory DC with one object selected into it; the earlier object goes back before the DC is
// deleted.
class SelectingMemoryDC {
public:
    SelectingMemoryDC(HDC compatibleWith, HGDIOBJ object)
        : dc_(CreateCompatibleDC(compatibleWith)),
          previous_(dc_ != nullptr && object != nullptr ? SelectObject(dc_, object) : nullptr) {}
    ~SelectingMemoryDC() {
        if (previous_ != nullptr) SelectObject(dc_, previous_);
        if (dc_ != nullptr) DeleteDC(dc_);
    }
    SelectingMemoryDC(const SelectingMemoryDC&) = delete;
    SelectingMemoryDC& operator=(const SelectingMemoryDC&) = delete;
    bool Ok() const { return previous_ != nullptr; }
    HDC Get() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace shadowgdi
