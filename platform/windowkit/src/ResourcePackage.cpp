#include "ResourcePackage.h"

#include <cstdint>
#include <cstring>

namespace DuiLib::ResourcePackage {
namespace {

// A copy counts as done with 0, or with the zip reader's "more data" code 0x600.
bool Succeeded(std::uint32_t result) { return result == 0 || result == 0x600; }

// This kit carries no decoder of its own: without the 7z switch and a 7z reader handed to it, a
// package never opens, so every skin file load from it fails and images fall back to plain files.
const PackageReader kZipReader = {
    [](const void*, std::uint32_t) -> void* { return nullptr; },
    [](const wchar_t*) -> void* { return nullptr; },
    [](void*, const wchar_t*, std::uint32_t*, std::uint32_t*) -> std::uint32_t { return 0x10000; },
    [](void*, std::uint32_t, void*) -> std::uint32_t { return 0x10000; },
    [](void*) -> std::uint32_t { return 0x10000; },
};

struct PackageState {
    bool useSevenZip = false;
    const PackageReader* sevenZipReader = nullptr;  // handed over by the program
    const PackageReader* reader = nullptr;  // the reader that opened `handle`
    void* handle = nullptr;
    bool loaded = false;           // a load was made from `source` (successful or not)
    std::wstring source;           // "res:<module>:<id>" or the file path
    std::vector<BYTE> bytes;       // the resource copy, kept for the process
};

PackageState& State() {
    static PackageState state;
    return state;
}

const PackageReader& ActiveReader() {
    const PackageState& state = State();
    return state.useSevenZip && state.sevenZipReader != nullptr ? *state.sevenZipReader : kZipReader;
}

// True when `source` is the package already taken (whether it opened or not).
bool SameSource(const std::wstring& source) { return State().loaded && State().source == source; }

LoadResult Result() { return State().handle != nullptr ? LoadResult::kReady : LoadResult::kOpenFailed; }

}  // namespace

void UseSevenZip(bool use) { State().useSevenZip = use; }
void SetSevenZipReader(const PackageReader* reader) { State().sevenZipReader = reader; }
bool UsesSevenZip() { return State().useSevenZip; }

LoadResult LoadFromResource(HMODULE module, int id) {
    const std::wstring source =
        L"res:" + std::to_wstring(reinterpret_cast<std::uintptr_t>(module)) + L":" + std::to_wstring(id);
    if (SameSource(source)) {
        return Result();
    }
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), L"ZIPRES");
    if (resource == nullptr) {
        return LoadResult::kNoResource;
    }
    HGLOBAL loaded = LoadResource(module, resource);
    const DWORD size = SizeofResource(module, resource);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr || size == 0) {
        return LoadResult::kNoResource;
    }
    Close();
    PackageState& state = State();
    state.bytes.assign(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
    state.reader = &ActiveReader();
    state.handle = state.reader->openMemory(state.bytes.data(), static_cast<std::uint32_t>(state.bytes.size()));
    state.loaded = true;
    state.source = source;
    return Result();
}

LoadResult LoadFromFile(const std::wstring& path) {
    if (SameSource(path)) {
        return Result();
    }
    Close();
    PackageState& state = State();
    state.reader = &ActiveReader();
    state.handle = state.reader->openFile(path.c_str());
    state.loaded = true;
    state.source = path;
    return Result();
}

bool IsOpen() { return State().handle != nullptr; }

bool ReadItem(const std::wstring& name, std::size_t maxSize, std::vector<BYTE>& bytes) {
    PackageState& state = State();
    if (state.handle == nullptr) {
        return false;
    }
    std::uint32_t index = 0;
    std::uint32_t size = 0;
    if (!Succeeded(state.reader->find(state.handle, name.c_str(), &index, &size)) || size == 0 ||
        (maxSize != 0 && size > maxSize)) {
        return false;
    }
    bytes.assign(size, 0);
    if (!Succeeded(state.reader->extract(state.handle, index, bytes.data()))) {
        bytes.clear();
        return false;
    }
    return true;
}

void Close() {
    PackageState& state = State();
    if (state.handle != nullptr) {
        state.reader->close(state.handle);
    }
    state.handle = nullptr;
    state.reader = nullptr;
    state.loaded = false;
    state.source.clear();
    // The resource copy lives on with the process; only the reader's handle goes.
}

}  // namespace DuiLib::ResourcePackage
