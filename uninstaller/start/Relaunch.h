#pragma once
#include "workfolder/WorkFolder.h"

#include <string>

// The work folder under the user's temporary folder, made anew with rights of its own (see
// MakeWorkFolder). Returns false once it is made; on failure (no temporary folder, a path too long
// for the copies' paths, every name held) returns true and leaves `folder` alone.
[[nodiscard]] bool GetTempWorkFolder(WorkFolder& folder);
// The payloads lie in the program's own folder under the names the settings give.
std::wstring GetWorkerPayloadPath();
std::wstring GetInstallerPayloadPath();

// The program copy's parameters: the install folder quoted as one argument (a trailing
// backslash doubled so the split gives the folder back unchanged), then the first start's own
// command line.
std::wstring BuildRelaunchParameters(const std::wstring& installDir, const std::wstring& commandLine);

// Copies `from` to `to`, a name in the work folder made for this run, only while nothing holds
// that name: whatever another program put there since the folder was made is never written over,
// and a link there is never written or deleted through. A copy that could not be written whole is
// removed again, never through a link: part of a program is never started.
bool CopyWhole(const std::wstring& from, const std::wstring& to);

// Copies the installer payload, the worker payload and the program into the work folder and
// starts the program copy there; a copy that cannot be written whole is never started. When the
// worker payload cannot be copied it asks the user and ends the process with -1 unless the answer
// is OK. False when no work folder could be made: then nothing is copied or started anywhere.
[[nodiscard]] bool RelaunchFromTempFolder();
