/*
 * A read-only COM IStream serving a byte vector that it owns. MakeByteStream moves the vector in
 * and returns the object inside a StreamPtr, which holds the one reference the object starts with
 * and gives it back through Release. Read and Seek share one position, and Seek may set it past
 * the end. Writing, resizing, locking, copying and cloning fail, while Commit and Revert succeed
 * and do nothing. The reference count changes through Interlocked calls, and the object deletes
 * itself when the count reaches zero.
 */
#include "ByteStream.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace splash {

namespace {

class ByteStream final : public IStream {
public:
    // The vector is moved into the const member, so the stream's bytes never change afterwards.
    explicit ByteStream(std::vector<uint8_t>&& bytes) : bytes_(std::move(bytes)) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (object == nullptr) return E_POINTER;
        // All three interfaces are answered with the same pointer, and each successful query adds
        // a reference that the caller must release.
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_ISequentialStream) || IsEqualIID(id, IID_IStream)) {
            *object = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        // The count is returned from the local copy because the object may already be deleted.
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    // ISequentialStream
    HRESULT STDMETHODCALLTYPE Read(void* target, ULONG count, ULONG* read) override {
        if (target == nullptr && count > 0) return STG_E_INVALIDPOINTER;
        // Seek can leave the position past the end: with 10 bytes and position 12, left is 0,
        // nothing is copied and *read is 0.
        const size_t left = position_ < bytes_.size() ? bytes_.size() - static_cast<size_t>(position_) : 0;
        const size_t taken = std::min<size_t>(count, left);
        // The copy is skipped when nothing is taken, so a null target with a count of 0 is never
        // touched.
        if (taken > 0) std::memcpy(target, bytes_.data() + position_, taken);
        position_ += taken;
        if (read != nullptr) *read = static_cast<ULONG>(taken);
        // A short read at the end is S_OK with the count, as the global-memory stream that
        // decoders have always been given answers: some treat anything but S_OK as an error.
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG* written) override {
        if (written != nullptr) *written = 0;
        return STG_E_ACCESSDENIED;
    }

    // IStream
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
        int64_t base = 0;
        switch (origin) {
        case STREAM_SEEK_SET: base = 0; break;
        case STREAM_SEEK_CUR: base = static_cast<int64_t>(position_); break;
        case STREAM_SEEK_END: base = static_cast<int64_t>(bytes_.size()); break;
        default: return STG_E_INVALIDFUNCTION;
        }
        // Sizes are at most the frame bound, far from either end of the range.
        if (move.QuadPart < -base || move.QuadPart > INT64_MAX - base) return STG_E_INVALIDFUNCTION;
        position_ = static_cast<uint64_t>(base + move.QuadPart);
        if (newPosition != nullptr) newPosition->QuadPart = position_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return STG_E_ACCESSDENIED; }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
        return E_NOTIMPL;
    }
    // There is nothing to flush, since the bytes are never written.
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD) override {
        if (stat == nullptr) return STG_E_INVALIDPOINTER;
        *stat = STATSTG{};
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = bytes_.size();
        stat->grfMode = STGM_READ;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IStream** clone) override {
        // The out-parameter is cleared so the caller never sees a stale pointer.
        if (clone != nullptr) *clone = nullptr;
        return E_NOTIMPL;
    }

private:
    // Being private, the destructor can only run through Release, never through delete or scope
    // exit.
    ~ByteStream() = default;  // through Release only

    const std::vector<uint8_t> bytes_;
    uint64_t position_ = 0;
    // Starts at 1, the reference that MakeByteStream hands to its StreamPtr.
    LONG references_ = 1;
};

}  // namespace

// With nothrow new, a failed allocation yields an empty StreamPtr, which callers must check.
StreamPtr MakeByteStream(std::vector<uint8_t>&& bytes) {
    return StreamPtr(new (std::nothrow) ByteStream(std::move(bytes)));
}

}  // namespace splash
