/*
 * Sets up one run's media in a temporary folder: a solid 32 x 18 background picture at
 * construction, and a green-screen video written on demand. It also builds the argument lists
 * naming these files with the output and progress paths. Run adds the journal variable to the
 * environment and reads the journal back after the run.
 */
#include "MattivoJobFixture.h"

namespace mattivo_test {

MattivoJobFixture::MattivoJobFixture() : background_(folder_ / L"background.png") {
    WritePng(background_, 32, 18, [](int, int) { return Rgba{20, 40, 220, 255}; });
}

std::wstring MattivoJobFixture::GreenVideo(int frames) {
    // Each call rewrites the same green.y4m, so the last frame count asked for wins.
    const std::wstring path = folder_ / L"green.y4m";
    WriteY4m(path, 32, 18, frames, [](int, int x, int y) {
        return (x >= 16 && y >= 4 && y < 14) ? Rgba{210, 30, 30, 255} : Rgba{0, 200, 0, 255};
    });
    return path;
}

std::vector<std::wstring> MattivoJobFixture::Arguments(const std::vector<std::wstring>& extra) {
    std::vector<std::wstring> arguments = {L"-imp", background_, L"-vp", GreenVideo(),
                                           L"-out", Output(),    L"-progress", Progress()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

RunResult MattivoJobFixture::Run(const std::vector<std::wstring>& arguments, const Environment& environment,
                                 bool traces) {
    const std::wstring journal = folder_ / L"journal.txt";
    // Deleting the old journal first keeps a run that writes none from reading the previous run's
    // calls.
    DeleteFileW(journal.c_str());
    Environment withJournal = environment;
    withJournal.emplace_back(L"SLIDEKERNEL_JOURNAL", journal);
    RunResult result = RunMattivo(arguments, withJournal, traces);
    journal_ = ReadJournal(journal);
    return result;
}

std::vector<std::string> MattivoJobFixture::OnlyCall(const std::string& name) const {
    const auto calls = CallsOf(journal_, name);
    EXPECT_EQ(calls.size(), 1u) << name;
    return calls.empty() ? std::vector<std::string>{} : calls.front().args;
}

}  // namespace mattivo_test
