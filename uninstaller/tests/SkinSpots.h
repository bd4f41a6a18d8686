#pragma once
#include <windows.h>

namespace clearvo_test {

// Centre of the uninstall button in the main window, in the shipped skin, in window coordinates.
constexpr POINT kUninstallButton{195, 312};

}  // namespace clearvo_test
