#pragma once
#include <string>

namespace slidekernel {

// True when both UTF-8 paths name one existing file, however they are spelt (case, '/' or
// '\', "." and ".." parts, short names, links): the volume and file index are compared.
bool SameFile(const std::string& utf8A, const std::string& utf8B);

}  // namespace slidekernel
