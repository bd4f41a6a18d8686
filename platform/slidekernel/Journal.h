// The call journal that tests read.
//
// When the environment variable SLIDEKERNEL_JOURNAL names a file, every engine call appends one
// line to it when the call returns (UTF-8, lines end with LF only; the file is created when
// missing, and several processes may append to the same file):
//
//     name(argument, argument, ...) -> result
//
// - integers and times in decimal; handles as the decimal number of the handle (0: none);
// - reals in the shortest form that reads back as the same double, '.' as decimal separator:
//   0.15, 100, -1, 1e+20, nan, inf;
// - texts in double quotes exactly as passed, without escaping; a null text as (null);
// - a rectangle as {left, top, right, bottom}, each the shortest form of its 32-bit float (0.1);
// - output arguments (media information records, the snapshot buffer) are left out.
//
// Example: rdVESetFrameSize(1, 608, 1080) -> 1
//
// Calls that block, such as the export, are journaled when they return, so lines of other
// threads' calls made meanwhile come before them.
#pragma once
#include <cstdint>
#include <string>

namespace slidekernel {

class JournalEntry {
public:
    explicit JournalEntry(const char* function);
    JournalEntry& Int(long long value);
    JournalEntry& Real(double value);
    JournalEntry& Text(const char* value);
    JournalEntry& Handle(const void* value);
    JournalEntry& Rect(float left, float top, float right, float bottom);
    // Appends the finished line, when a journal is named.
    void Result(int32_t value);
    void Result(const void* handle);
    void Result(double value);

private:
    JournalEntry& Next();
    void Append();

    std::string line_;
    bool first_ = true;
};

// The shortest text that reads back as the same double ("0.15", "100", "-1").
std::string ShortestReal(double value);
// The same for a 32-bit float, so 0.1f reads "0.1".
std::string ShortestReal(float value);

}  // namespace slidekernel
