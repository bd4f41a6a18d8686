#include "MainChromaKey.h"

#include <algorithm>

#include "ConsoleOutput.h"
#include "Conversions.h"
#include "FormatSettings.h"
#include "win32/TextConversion.h"
#include "win32/UniqueHandle.h"

namespace mattivo {
namespace {

// Option names match without regard to ASCII case; nothing else is folded.
std::wstring AsciiLower(std::wstring text) {
    for (wchar_t& c : text) {
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return text;
}

// An ordinary disk file that the engine can open. The check opens the file for reading with the
// sharing of the C runtime's "rb", as the engine opens its inputs, so that neither takes a name
// the other refuses. A device name (COM1, CON, NUL, a "\\.\" name) opens too, but is no disk
// file: the engine would wait on a read from it for ever.
bool IsExistingFile(const std::wstring& path) {
    const win32::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    return file && GetFileType(file.Get()) == FILE_TYPE_DISK && GetFileInformationByHandle(file.Get(), &information) &&
           (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A text as the engine takes it, in UTF-8 up to its first NUL (the engine reads C strings).
std::string EngineText(const std::wstring& text) { return win32::Utf8FromWide(text.c_str()); }

}  // namespace

int MainChromaKey::CheckParam(const std::vector<std::wstring>& Tempstr) {
    m_BgmIsLoop = static_cast<BOOL>(-1);  // true with all bits set
    m_Volume = -1;
    m_dbThreshold = 0.0;
    for (size_t i = 0; i < Tempstr.size(); ++i) {
        PrintDebugInfo(L"参数" + std::to_wstring(i) + L"---" + Tempstr[i]);
        const std::wstring opt = AsciiLower(Tempstr[i]);
        // The last element is never an option: it only ends the parsing.
        if (i + 1 == Tempstr.size()) return FinishParam();
        // The value is not skipped: the next pass compares it as an option in its turn.
        const std::wstring& v = Tempstr[i + 1];
        ApplyOption(opt, v);
        if (opt == L"-threshold") m_dbThreshold = StrToFloat(v, DecimalSeparator());
    }
    return 0;
}

void MainChromaKey::ApplyOption(const std::wstring& opt, const std::wstring& v) {
    if (opt == L"-imp") {
        if (IsExistingFile(v)) m_ImagePath = v;
    } else if (opt == L"-vp") {
        PrintDebugInfo(v);
        if (IsExistingFile(v)) {
            m_OldVideoPath = v;
        } else {
            PrintDebugInfo(L"视频不存在");
        }
    } else if (opt == L"-bp") {
        if (IsExistingFile(v)) m_BgmPath = v;
    } else if (opt == L"-loop") {
        // Looping can only be switched off.
        if (StrToInt(v) == 0) m_BgmIsLoop = FALSE;
    } else if (opt == L"-vol") {
        m_Volume = StrToInt(v);
    } else if (opt == L"-sz") {
        m_VideoSize = StrToInt(v);
    } else if (opt == L"-ratio") {
        m_VideoRatio = StrToInt(v);
    } else if (opt == L"-pos") {
        m_VideoCoord = v;
        const auto parts = SplitAtCommas(v);
        if (parts.size() == 4) {
            const wchar_t separator = DecimalSeparator();
            m_PosRect.Left = static_cast<float>(StrToFloat(parts[0], separator));
            m_PosRect.Top = static_cast<float>(StrToFloat(parts[1], separator));
            m_PosRect.Right = static_cast<float>(StrToFloat(parts[2], separator));
            m_PosRect.Bottom = static_cast<float>(StrToFloat(parts[3], separator));
        } else {
            m_VideoCoord.clear();
        }
    } else if (opt == L"-out") {
        m_VideoOutPutPath = v;
    } else if (opt == L"-progress") {
        m_ProgressFilePath = v;
    } else if (opt == L"-rgb") {
        m_rgbCode = v;
    }
}

int MainChromaKey::FinishParam() {
    if (m_ImagePath.empty() || m_OldVideoPath.empty() || m_VideoOutPutPath.empty() || m_ProgressFilePath.empty()) {
        WriteConsoleLine(L"Missing necessary param!");
        return -2;
    }
    m_audioAttr = {};
    m_videoAttr = {};
    int64_t duration = 0;
    rdVEGetMediaInfoLite(WideStrToUtf8(m_OldVideoPath).get(), &duration, &m_audioAttr, &m_videoAttr);
    m_TotalTime = duration;

    if (MakeChromaKeyVideo() == 1) {
        WriteConsoleLine(L"-------success-------");
        return 0;
    }
    WriteConsoleLine(L"-------failure-------");
    return -1;
}

void MainChromaKey::PrintDebugInfo(const std::wstring& strDebug) { OutputDebugInfo(strDebug); }

void MainChromaKey::OutputDebugInfo(const std::wstring& strDebug) { OutputDebugStringW(strDebug.c_str()); }

std::unique_ptr<char[]> MainChromaKey::WideStrToUtf8(const std::wstring& text) {
    const std::string utf8 = EngineText(text);
    auto buffer = std::make_unique<char[]>(utf8.size() + 1);  // zero-filled, so NUL-terminated
    std::copy(utf8.begin(), utf8.end(), buffer.get());
    return buffer;
}

int MainChromaKey::GetUtf8Length(const std::wstring& text) { return static_cast<int>(EngineText(text).size()) + 1; }

}  // namespace mattivo
