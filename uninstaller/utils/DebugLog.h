#pragma once
#include <windows.h>

namespace Utils {

// Formats printf-style and writes the text to the debugger output only: no file, no levels.
void DebugLog(const wchar_t* format, ...);

// The moment and place a log line is written from, read before the line is formatted.
struct LogStamp {
    DWORD processId;
    DWORD threadId;
    SYSTEMTIME localTime;

    static LogStamp Now() {
        LogStamp stamp{GetCurrentProcessId(), GetCurrentThreadId(), {}};
        GetLocalTime(&stamp.localTime);
        return stamp;
    }
};

}  // namespace Utils

// One log line: "<Ppid><Ttid><date time.ms>(function)<line>: " followed by the message, which is
// part of the format (a percent sign in it is a conversion) and takes the trailing values.
// %ls keeps the function name wide whichever printf family the runtime links.
#define CLEARVO_LOG(function, line, message, ...)                                                  \
    do {                                                                                           \
        const ::Utils::LogStamp clearvoStamp = ::Utils::LogStamp::Now();                           \
        ::Utils::DebugLog(L"<P%05d><T%05d><%04d-%02d-%02d %02d:%02d:%02d.%03d>(%ls)<%04d>: " message, \
                          static_cast<int>(clearvoStamp.processId),                                \
                          static_cast<int>(clearvoStamp.threadId),                                 \
                          clearvoStamp.localTime.wYear, clearvoStamp.localTime.wMonth,             \
                          clearvoStamp.localTime.wDay, clearvoStamp.localTime.wHour,               \
                          clearvoStamp.localTime.wMinute, clearvoStamp.localTime.wSecond,          \
                          clearvoStamp.localTime.wMilliseconds, function, line, ##__VA_ARGS__);    \
    } while (0)
