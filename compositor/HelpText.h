#pragma once
#include <string>

namespace mattivo {

// The line printed before the help text.
extern const wchar_t* const kHelpTitle;

// The help text: its 13 lines joined by CR LF, without a final line break.
std::wstring HelpText();

}  // namespace mattivo
