#pragma once
// The kit tests' own package reader, in the place of the 7z reader a program hands the kit: the
// test packages are tar archives (made at build time by `cmake -E tar`), read from memory.
#include "windowkit/PackageReader.h"

namespace kit_test {

const DuiLib::PackageReader& TarPackageReader();

}  // namespace kit_test
