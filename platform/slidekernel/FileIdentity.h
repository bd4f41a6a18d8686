#pragma once
#include <cstdio>
#include <optional>
#include <string>

namespace slidekernel {

// True when both UTF-8 paths name one existing file, however they are spelt (case, '/' or
// '\', "." and ".." parts, short names, links): the volume and file index are compared.
bool SameFile(const std::string& utf8A, const std::string& utf8B);

// One version of one file: which file it is, with its length and last write time, so that what
// was learnt by reading it can be used again while it stays as it was.
struct FileVersion {
    unsigned long volume = 0;
    unsigned long long index = 0;
    unsigned long long size = 0;
    unsigned long long lastWrite = 0;

    bool operator==(const FileVersion& other) const {
        return volume == other.volume && index == other.index && size == other.size && lastWrite == other.lastWrite;
    }
};

// The version of a file opened through the C runtime; empty when the system cannot tell it.
std::optional<FileVersion> VersionOf(FILE* file);

}  // namespace slidekernel
