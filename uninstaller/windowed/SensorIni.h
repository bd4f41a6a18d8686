#pragma once
#include <string>

// The analytics component's settings file, named in the install folder's "set.ini"; empty when
// the file or the key is missing.
std::wstring ReadSensorIniPath(const std::wstring& installDir);

// Deletes the analytics settings file, then every parent folder that is left empty, from the
// innermost outwards, and logs the error that ended the walk.
void RemoveSensorIni(const std::wstring& sensorIniPath);
