#pragma once
// The pictures as common tools write them (ImageMagick's PNGs, and the chunks other encoders
// add), copied beside the test programs at build time: every PNG among them is a frame the
// splash must show.
#include <string>
#include <vector>

namespace splash_tests {

// The file names of the corpus's PNGs, sorted; empty when the corpus is missing.
std::vector<std::wstring> CorpusPngNames();

// The full path of a corpus file.
std::wstring CorpusPath(const std::wstring& name);

// A corpus file name as a test case name: letters and digits only.
std::string CaseNameOf(const std::wstring& name);

}  // namespace splash_tests
