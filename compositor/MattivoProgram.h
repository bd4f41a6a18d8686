#pragma once
#include <string>
#include <vector>

namespace mattivo {

// The whole run on the given arguments (the program's path left out): the help, the job, or
// nothing. Returns the exit code; a malformed number throws ConversionError.
int RunMattivo(const std::vector<std::wstring>& arguments);

}  // namespace mattivo
