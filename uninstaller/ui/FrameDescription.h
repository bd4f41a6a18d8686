#pragma once
// Where the kit finds a Clearvo window's skin, given once when the window object is made.
#include <string>

namespace DuiLib {

struct FrameDescription {
    int ResourceType;         // 4: a skin package in a "ZIPRES" resource of the program's module
    int ResourceId;           // that resource's identifier
    std::wstring SkinFolder;  // added to the kit's resource path while it has none
    std::wstring SkinFile;    // the skin XML inside the package
    std::wstring WindowClass; // class the kit registers and creates the window with
};

}  // namespace DuiLib
