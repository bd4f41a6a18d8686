/*
 * Writes one line per engine call to the file the SLIDEKERNEL_JOURNAL variable names, in the form
 * "name(arguments) -> result". A JournalEntry collects the arguments as they are added and writes
 * the line when a Result is given. Reals are written in their shortest round-trip form, so the
 * same value always gives the same text.
 */
#include "Journal.h"

#include <windows.h>

#include <charconv>
#include <cmath>
#include <mutex>

#include "win32/UniqueHandle.h"

namespace slidekernel {
namespace {

constexpr wchar_t kJournalVariable[] = L"SLIDEKERNEL_JOURNAL";

// Tests set the variable between calls, so it is read for every line. The path may be of any
// length: the size is asked for first.
std::wstring JournalPath() {
    // With no buffer, the call returns the size needed including the terminating null, or 0 when
    // the variable is unset.
    const DWORD size = GetEnvironmentVariableW(kJournalVariable, nullptr, 0);
    if (size == 0) return {};
    std::wstring path(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(kJournalVariable, path.data(), size);
    // A length not below the buffer size means the value grew between the two calls; the line is
    // then dropped, not written to a cut path.
    if (length == 0 || length >= size) return {};
    path.resize(length);
    return path;
}

std::mutex& JournalLock() {
    // A function-local static avoids depending on the order in which static objects of different
    // files are constructed.
    static std::mutex lock;
    return lock;
}

}  // namespace

namespace {

template <typename Real>
std::string Shortest(Real value) {
    // NaN and infinities are spelt out here so the text does not depend on their sign bit or on
    // what to_chars writes for them.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[64];
    // Without a format, to_chars writes the shortest text that reads back as the same value; 64
    // bytes hold any double that way.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string ShortestReal(double value) { return Shortest(value); }
std::string ShortestReal(float value) { return Shortest(value); }

// The line starts as the function name and an open parenthesis; the arguments and the result are
// appended to it.
JournalEntry::JournalEntry(const char* function) : line_(function) { line_ += '('; }

JournalEntry& JournalEntry::Next() {
    // The separator goes before every argument but the first: Int(3) then Real(0.5) gives "f(3,
    // 0.5".
    if (!first_) line_ += ", ";
    first_ = false;
    return *this;
}

JournalEntry& JournalEntry::Int(long long value) {
    Next().line_ += std::to_string(value);
    return *this;
}

JournalEntry& JournalEntry::Real(double value) {
    Next().line_ += ShortestReal(value);
    return *this;
}

JournalEntry& JournalEntry::Text(const char* value) {
    Next();
    if (value == nullptr) {
        // A null pointer is written unquoted, so it differs from the text "(null)", which would
        // appear in quotes.
        line_ += "(null)";
    } else {
        line_ += '"';
        line_ += value;
        line_ += '"';
    }
    return *this;
}

JournalEntry& JournalEntry::Handle(const void* value) {
    // A handle is written as the decimal value of its pointer, which matches how Result writes a
    // returned handle.
    Next().line_ += std::to_string(reinterpret_cast<uintptr_t>(value));
    return *this;
}

JournalEntry& JournalEntry::Rect(float left, float top, float right, float bottom) {
    // A rectangle counts as one argument, written in braces with its four reals.
    Next().line_ += "{" + ShortestReal(left) + ", " + ShortestReal(top) + ", " + ShortestReal(right) +
                    ", " + ShortestReal(bottom) + "}";
    return *this;
}

void JournalEntry::Result(int32_t value) {
    // Closing the parenthesis and writing the line makes a Result the last step of an entry: "f(3,
    // 0.5) -> 1".
    line_ += ") -> " + std::to_string(value);
    Append();
}

void JournalEntry::Result(const void* handle) {
    line_ += ") -> " + std::to_string(reinterpret_cast<uintptr_t>(handle));
    Append();
}

void JournalEntry::Result(double value) {
    line_ += ") -> " + ShortestReal(value);
    Append();
}

void JournalEntry::Append() {
    const std::wstring path = JournalPath();
    // When the variable is unset the line is neither finished nor written.
    if (path.empty()) return;
    line_ += '\n';
    // One lock for the whole process keeps lines of concurrent calls whole.
    std::lock_guard<std::mutex> lock(JournalLock());
    // The file is opened for each line, so changing the variable between calls sends later lines
    // to the new file. OPEN_ALWAYS creates the file if it does not exist, and FILE_APPEND_DATA
    // writes every line at its end.
    const win32::UniqueHandle file{CreateFileW(path.c_str(), FILE_APPEND_DATA,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (!file.Valid()) return;
    DWORD written = 0;
    // The count written is not checked, so a failed write loses the line without any sign.
    WriteFile(file.Get(), line_.data(), static_cast<DWORD>(line_.size()), &written, nullptr);
}

}  // namespace slidekernel
