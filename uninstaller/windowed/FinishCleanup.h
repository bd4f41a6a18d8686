#pragma once
#include <string>

// What the finish of a successful uninstall removes, each step attempted whatever became of the
// ones before. The main window runs them in this order: the install folder's markers, the
// analytics settings file with its empty folders (SensorIni.h), the product's registry key.

// The install folder's "\inst.ep" and "\unins.ep".
void RemoveInstallMarkers(const std::wstring& installDir);

// HKEY_CURRENT_USER\Software\TarnelSoft\lumetra with all its subkeys.
bool RemoveProductKey();
