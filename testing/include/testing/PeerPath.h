#pragma once
#include <string>

namespace testing_support {

// Full path of a test peer program: peers are built beside the test programs in <build>/tests.
std::wstring PeerPath(const std::wstring& fileName);

}  // namespace testing_support
