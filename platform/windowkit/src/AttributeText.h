#pragma once
// Reading the value forms of skin attributes.
#include <windows.h>

#include <string>

namespace DuiLib {

// "#AARRGGBB", "0xAARRGGBB" or "AARRGGBB"; six digits mean an opaque colour. 0 when unreadable.
DWORD ParseColor(const std::wstring& text);
// "left,top,right,bottom"; missing numbers are 0.
RECT ParseRect(const std::wstring& text);
// "cx,cy"; missing numbers are 0.
SIZE ParseSize(const std::wstring& text);
int ParseInt(const std::wstring& text);
// "true" in any letter case.
bool ParseBool(const std::wstring& text);

}  // namespace DuiLib
