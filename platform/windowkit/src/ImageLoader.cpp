// Skin image loading: bytes from the resource package, a plain file or a module resource,
// decoded by stb_image into a premultiplied 32-bit DIB section.
#include <cstring>
#include <vector>

#include "FileBytes.h"
#include "ResourcePackage.h"
#include "windowkit/PaintManagerUI.h"
#include "windowkit/RenderEngine.h"

// The decoder is third-party code; its own warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace DuiLib {
namespace {

// Reads a resource of `type` from the paint manager's instance module and copies its bytes into
// `bytes`.
bool ReadModuleResource(const std::wstring& name, LPCWSTR type, std::vector<BYTE>& bytes) {
    HMODULE module = CPaintManagerUI::GetInstance();
    // A name that is all digits is a numeric resource id.
    const bool numeric = !name.empty() && name.find_first_not_of(L"0123456789") == std::wstring::npos;
    LPCWSTR resourceName = numeric ? MAKEINTRESOURCEW(_wtoi(name.c_str())) : name.c_str();
    HRSRC resource = FindResourceW(module, resourceName, type);
    if (resource == nullptr) {
        return false;
    }
    HGLOBAL loaded = LoadResource(module, resource);
    const DWORD size = SizeofResource(module, resource);
    const BYTE* data = loaded != nullptr ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    // A resource of zero size is treated as absent.
    if (data == nullptr || size == 0) {
        return false;
    }
    bytes.assign(data, data + size);
    return true;
}

}  // namespace

std::unique_ptr<TImageInfo> CRenderEngine::DecodeImage(const BYTE* data, size_t size, DWORD mask) {
    // stb takes an int length, so larger buffers are refused.
    if (data == nullptr || size == 0 || size > 0x7FFFFFFF) {
        return nullptr;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // Asking for 4 channels makes stb expand every source to RGBA, so the loop below always steps
    // 4 bytes.
    stbi_uc* rgba = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
    if (rgba == nullptr) {
        return nullptr;
    }
    auto image = std::make_unique<TImageInfo>();
    void* bits = nullptr;
    image->hBitmap = CreateDib32(nullptr, width, height, &bits);  // top-down rows, as stb gives them
    if (!image->hBitmap) {
        stbi_image_free(rgba);
        return nullptr;
    }
    // The mask applies only when its top byte is 0xFF. For example, 0xFFFF00FF makes exact
    // (255,0,255) pixels fully transparent.
    const bool useMask = (mask >> 24) == 0xFF;
    const BYTE maskRed = static_cast<BYTE>(mask >> 16);
    const BYTE maskGreen = static_cast<BYTE>(mask >> 8);
    const BYTE maskBlue = static_cast<BYTE>(mask);
    auto* out = static_cast<BYTE*>(bits);
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < pixels; ++i) {
        const BYTE* in = rgba + i * 4;
        BYTE alpha = in[3];
        if (useMask && in[0] == maskRed && in[1] == maskGreen && in[2] == maskBlue) {
            alpha = 0;
        }
        // Records that at least one pixel is not fully opaque.
        if (alpha < 255) {
            image->alpha = true;
        }
        // GdiAlphaBlend wants colours premultiplied by their alpha.
        out[i * 4 + 0] = static_cast<BYTE>(in[2] * alpha / 255);
        out[i * 4 + 1] = static_cast<BYTE>(in[1] * alpha / 255);
        out[i * 4 + 2] = static_cast<BYTE>(in[0] * alpha / 255);
        out[i * 4 + 3] = alpha;
    }
    stbi_image_free(rgba);
    image->nX = width;
    image->nY = height;
    return image;
}

// With a type, only module resources are tried. Without one, a relative name tries the package
// first and then the file under the resource path, and an absolute name is read only as a file.
std::unique_ptr<TImageInfo> CRenderEngine::LoadSkinImage(const std::wstring& name, LPCWSTR type, DWORD mask) {
    if (name.empty()) {
        return nullptr;
    }
    std::vector<BYTE> bytes;
    bool found = false;
    if (type != nullptr) {
        found = ReadModuleResource(name, type, bytes);
    } else {
        if (!IsAbsolutePath(name)) {
            found = ResourcePackage::ReadItem(name, 0, bytes);
        }
        if (!found) {
            const std::wstring path = IsAbsolutePath(name) ? name : CPaintManagerUI::GetResourcePath() + name;
            // A limit of 0 reads image files of any size, unlike the 4 MiB cap on skin files.
            found = ReadFileBytes(path, 0, bytes);
        }
    }
    // Read or decode failure both give null.
    return found ? DecodeImage(bytes.data(), bytes.size(), mask) : nullptr;
}

}  // namespace DuiLib
