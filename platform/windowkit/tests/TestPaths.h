#pragma once
#include <string>

namespace kit_test {

// The folder of the running test program, with a trailing backslash.
std::wstring ProgramFolder();
// The tests' skins and images beside the test programs, with a trailing backslash.
std::wstring DataFolder();

}  // namespace kit_test
