#pragma once
#include <utility>

namespace win32 {

// Sole owner of one system resource; closes it once. `Traits` says what the resource is:
//   using Type = ...;                  // the handle type
//   static Type Empty();               // the value that means "none"
//   static bool IsEmpty(Type value);   // every value a call gives back for "none"
//   static void Close(Type value);     // frees a held resource
// Every value that IsEmpty is stored as Empty(), so the result of a call can be owned as it comes.
template <typename Traits>
class UniqueResource {
public:
    using Type = typename Traits::Type;

    UniqueResource() = default;
    explicit UniqueResource(Type value) : value_(Normal(value)) {}
    ~UniqueResource() { Reset(); }
    UniqueResource(UniqueResource&& other) noexcept : value_(other.Release()) {}
    UniqueResource& operator=(UniqueResource&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;

    // The resource, Empty() when there is none.
    Type Get() const { return value_; }
    bool Valid() const { return !Traits::IsEmpty(value_); }
    explicit operator bool() const { return Valid(); }

    // Closes the resource held and takes `value` instead.
    void Reset(Type value = Traits::Empty()) {
        const Type old = std::exchange(value_, Normal(value));
        if (!Traits::IsEmpty(old)) Traits::Close(old);
    }
    // Gives up the resource without closing it.
    Type Release() { return std::exchange(value_, Traits::Empty()); }

private:
    static Type Normal(Type value) { return Traits::IsEmpty(value) ? Traits::Empty() : value; }

    Type value_ = Traits::Empty();
};

}  // namespace win32
