// Every picture of the corpus of ordinary pictures (as common tools write them, with the chunks
// and markers that made-up fixtures lack) composites: the checks in front of the decoder refuse
// none of them. The build copies the corpus beside the test programs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Exporter.h"
#include "MediaFixtures.h"
#include "Y4mReader.h"
#include "testing/CaseName.h"
#include "testing/PeerPath.h"
#include "testing/TempFolder.h"

using namespace slidekernel;
using namespace slidekernel_test;
using testing_support::TempFolder;

namespace {

std::wstring CorpusFolder() { return testing_support::PeerPath(L"picture-corpus"); }

class CorpusPicture : public ::testing::TestWithParam<std::wstring> {};

// The picture as the background of one frame, stretched over the picture area; the corpus
// pictures change from top to bottom, so a picture that shows leaves the two rows apart.
TEST_P(CorpusPicture, Composites) {
    TempFolder folder;
    Composition c;
    c.frameWidth = 30;
    c.frameHeight = 20;
    c.outPath = Utf8(folder / L"out.y4m");
    MediaLayer picture;
    picture.path = Utf8(CorpusFolder() + L"\\" + GetParam());
    c.scenes.push_back(SceneLayer{0, 40, false, {picture}});
    ExportProgress progress;
    ASSERT_TRUE(ExportComposition(c, progress));
    const auto video = Y4mReader::Open(c.outPath);
    ASSERT_TRUE(video);
    BgraImage frame;
    ASSERT_TRUE(video->ReadFrame(0, frame));
    const uint8_t* top = frame.At(15, 0);
    const uint8_t* bottom = frame.At(15, 19);
    int apart = 0;
    for (int i = 0; i < 3; ++i) apart += std::abs(top[i] - bottom[i]);
    EXPECT_GT(apart, 40) << "top " << int{top[2]} << ", " << int{top[1]} << ", " << int{top[0]} << "; bottom "
                         << int{bottom[2]} << ", " << int{bottom[1]} << ", " << int{bottom[0]};
}

INSTANTIATE_TEST_SUITE_P(Pictures, CorpusPicture, ::testing::ValuesIn(testing_support::FileNames(CorpusFolder())),
                         testing_support::PrintedName());

}  // namespace
