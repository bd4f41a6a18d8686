// Mattivo: makes one chroma-key video per run through the SlideKernel engine.
#include <windows.h>

#include <exception>

#include "CommandLineArguments.h"
#include "ConsoleOutput.h"
#include "Conversions.h"
#include "FormatSettings.h"
#include "MattivoProgram.h"
#include "win32/GdiPlusSession.h"
#include <cstring>

int wmain() {
    // Reals are read and written with the separator the user had when the program started.
    mattivo::DecimalSeparator();
    const win32::GdiPlusSession gdiplus;
    try {
        return mattivo::RunMattivo(mattivo::SplitArguments(GetCommandLineW()));
    } catch (const mattivo::ConversionError& error) {
        mattivo::WriteErrorLine(error.Message());
    } catch (const std::exception& error) {
        mattivo::WriteErrorLine(L"Mattivo: " + std::wstring(error.what(), error.what() + strlen(error.what())));
    }
    return 1;
}
