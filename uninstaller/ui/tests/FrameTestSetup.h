#pragma once
// Process-wide set-up of the frame and message-box tests, as the windowed run does it: the
// kit's instance, the 7z package reader, the shadow's class; plus a folder of plain-file skins.
#include <string>

namespace frame_test {

// Runs the set-up once; gives the plain-file skin folder (the kit's resource path), with a
// trailing backslash.
const std::wstring& SkinFolder();

// Writes a plain-file skin of that name into the skin folder.
bool WriteSkin(const std::wstring& name, const std::string& utf8Xml);

}  // namespace frame_test
