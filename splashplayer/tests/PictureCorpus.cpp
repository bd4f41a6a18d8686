/*
 * Finds the PNG files of a picture-corpus folder next to the test program, builds their full paths
 * and turns their names into test case names. CorpusPngNames lists the files through CorpusPath,
 * and CaseNameOf derives a case name from each listed file name.
 */
#include "PictureCorpus.h"

#include "testing/PeerPath.h"
#include "win32/FindHandle.h"

#include <windows.h>

#include <algorithm>

namespace splash_tests {

std::vector<std::wstring> CorpusPngNames() {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    const win32::FindHandle find(FindFirstFileW(CorpusPath(L"*.png").c_str(), &data));
    if (!find) return names;
    do {
        // Directories named *.png are skipped.
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.emplace_back(data.cFileName);
    } while (FindNextFileW(find.Get(), &data));
    // Sorting fixes the order of the corpus cases from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

std::wstring CorpusPath(const std::wstring& name) { return testing_support::PeerPath(L"picture-corpus\\" + name); }

std::string CaseNameOf(const std::wstring& name) {
    std::string out;
    // The extension after the last dot is dropped and only ASCII letters and digits are kept:
    // "grey-16.png" gives "grey16".
    for (wchar_t c : name.substr(0, name.rfind(L'.'))) {
        if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9')) {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

}  // namespace splash_tests
