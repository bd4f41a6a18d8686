/*
 * Sets up the process once for the frame tests and provides a temporary skin folder. WriteSkin
 * writes into that folder, so the set-up has always run before any skin file is written.
 */
#include "FrameTestSetup.h"

#include "SevenZipKitReader.h"
#include "WndShadow.h"
#include "testing/TempFolder.h"
#include "windowkit/PaintManagerUI.h"

#include <windows.h>

namespace frame_test {

const std::wstring& SkinFolder() {
    static testing_support::TempFolder folder;
    // Function-local statics: the set-up runs on the first call only, after the temporary folder
    // is created, and the folder lives until the process exits.
    static const std::wstring path = [] {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        DuiLib::CPaintManagerUI::SetInstance(instance);
        UseSevenZipSkinPackage();
        DuiLib::CPaintManagerUI::SetResourcePath(folder.Path() + L"\\");
        CWndShadow::RegisterShadowClass(instance);
        return folder.Path() + L"\\";
    }();
    return path;
}

bool WriteSkin(const std::wstring& name, const std::string& utf8Xml) {
    return testing_support::WriteFileBytes(SkinFolder() + name, utf8Xml);
}

}  // namespace frame_test
