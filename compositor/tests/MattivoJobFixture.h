#pragma once
// A folder with the media of one Mattivo run and the engine journal it leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MattivoFixtures.h"
#include "MattivoRun.h"
#include "testing/TempFolder.h"

namespace mattivo_test {

class MattivoJobFixture {
public:
    MattivoJobFixture();

    // A small green-screen video: 32 x 18, `frames` frames of 40 ms, green with a red square.
    std::wstring GreenVideo(int frames = 2);
    std::wstring Background() const { return background_; }
    std::wstring Output() const { return folder_ / L"out.y4m"; }
    std::wstring Progress() const { return folder_ / L"progress.txt"; }
    std::wstring Path(const std::wstring& name) const { return folder_ / name; }

    // The four required options for this folder's media, followed by `extra`.
    std::vector<std::wstring> Arguments(const std::vector<std::wstring>& extra = {});
    // Runs Mattivo with the journal switched on (plus `environment`) and reads the journal.
    RunResult Run(const std::vector<std::wstring>& arguments, const Environment& environment = {},
                  bool traces = false);
    const std::vector<JournalCall>& Journal() const { return journal_; }
    // The arguments of the only call of `name`; fails the test when there is not exactly one.
    std::vector<std::string> OnlyCall(const std::string& name) const;

private:
    testing_support::TempFolder folder_;
    std::wstring background_;
    std::vector<JournalCall> journal_;
};

}  // namespace mattivo_test
