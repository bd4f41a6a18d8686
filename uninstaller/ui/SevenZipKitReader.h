#pragma once
// The skin-package reader in the form the window kit takes it.
#include "windowkit/PackageReader.h"

const DuiLib::PackageReader& SevenZipKitReader();

// Hands the kit the 7z reader and switches its package loading to it.
void UseSevenZipSkinPackage();
