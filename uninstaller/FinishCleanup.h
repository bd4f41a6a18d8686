#pragma once
#include <string>

// What the finish of a successful uninstall removes, in this order, each step attempted
// whatever became of the ones before:
//   the install folder's "\inst.ep" and "\unins.ep", the analytics settings file with its empty
//   folders, and HKEY_CURRENT_USER\Software\TarnelSoft\lumetra with all its subkeys.
void RemoveLeftovers(const std::wstring& installDir, const std::wstring& sensorIniPath);

// The registry part alone.
bool RemoveProductKey();
