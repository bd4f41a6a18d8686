/*
 * Dispatches on the argument list: exactly "-help" prints the help and returns 1, two or more
 * arguments run the job, and anything else returns 0.
 */
#include "MattivoProgram.h"

#include "ConsoleOutput.h"
#include "HelpText.h"
#include "MainChromaKey.h"

namespace mattivo {

int RunMattivo(const std::vector<std::wstring>& arguments) {
    MainChromaKey job;
    if (arguments.size() == 1 && arguments[0] == L"-help") {
        WriteConsoleLine(kHelpTitle);
        WriteConsoleLine(HelpText());
        return 1;
    }
    if (arguments.size() >= 2) return job.CheckParam(arguments);
    return 0;
}

}  // namespace mattivo
