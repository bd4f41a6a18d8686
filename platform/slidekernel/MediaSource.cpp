#include "MediaSource.h"

#include "PictureReader.h"
#include "WavReader.h"
#include "Y4mReader.h"

namespace slidekernel {

std::unique_ptr<MediaSource> OpenMedia(const std::string& utf8Path) {
    // Each reader checks the file's own signature, so the name's extension plays no part.
    if (auto video = Y4mReader::Open(utf8Path)) return video;
    if (auto sound = WavReader::Open(utf8Path)) return sound;
    return PictureReader::Open(utf8Path);
}

}  // namespace slidekernel
