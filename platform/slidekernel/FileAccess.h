#pragma once
#include <share.h>

#include <cstdio>
#include <memory>
#include <string>

namespace slidekernel {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<FILE, FileCloser>;

// Opens a file by its UTF-8 path (the engine takes UTF-8 paths; Windows opens UTF-16 names) with a C runtime mode ("rb", "wb"); empty on failure and
// for anything but an ordinary disk file (a device such as COM1, CON or NUL is no file here).
// `share` is what other programs may do with the file while it is open (_SH_DENYNO: all;
// _SH_DENYWR: read it only, and the open fails while another program may write it).
UniqueFile OpenFile(const std::string& utf8Path, const wchar_t* mode, int share = _SH_DENYNO);

// Reads at most `limit` bytes of a file; false when it cannot be read or is larger.
bool ReadWholeFile(const std::string& utf8Path, size_t limit, std::string& bytes);

}  // namespace slidekernel
