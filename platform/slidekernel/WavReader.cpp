/*
 * Reads only the chunk headers of a RIFF WAVE file to fill a MediaInfo with codec, channels,
 * sample rate, bitrate and duration; no samples are decoded. Open checks the 12-byte RIFF/WAVE
 * header, then walks the chunks in file order, each an 8-byte id and little-endian size, padded to
 * an even length. A "fmt " chunk must come before the first "data" chunk, which ends the walk and
 * whose size sets the duration.
 */
#include "WavReader.h"

#include <cstring>

#include "FileAccess.h"
#include "win32/ByteOrder.h"

namespace slidekernel {
namespace {

const char* PcmCodec(uint16_t formatTag, uint16_t bits) {
    if (formatTag == 3) return bits == 64 ? "pcm_f64le" : "pcm_f32le";
    if (formatTag == 6) return "pcm_alaw";
    if (formatTag == 7) return "pcm_mulaw";
    // Tags other than 1, 3, 6, 7 and 0xFFFE give "unknown"; for 1 and 0xFFFE every bit depth but
    // 8, 24 and 32 is named as 16-bit.
    if (formatTag != 1 && formatTag != 0xFFFE) return "unknown";
    switch (bits) {
        case 8: return "pcm_u8";
        case 24: return "pcm_s24le";
        case 32: return "pcm_s32le";
        default: return "pcm_s16le";
    }
}

}  // namespace

std::unique_ptr<WavReader> WavReader::Open(const std::string& utf8Path) {
    UniqueFile file = OpenFile(utf8Path, L"rb");
    if (!file) return nullptr;
    unsigned char riff[12];
    if (std::fread(riff, 1, 12, file.get()) != 12 || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        return nullptr;
    }
    bool haveFormat = false;
    uint16_t formatTag = 0, channels = 0, bits = 0;
    uint32_t sampleRate = 0, byteRate = 0;
    unsigned char chunk[8];
    while (std::fread(chunk, 1, 8, file.get()) == 8) {
        const uint32_t size = win32::ReadLittleEndian32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char format[16];
            // A format chunk under 16 bytes refuses the file; only its first 16 bytes are read.
            if (size < 16 || std::fread(format, 1, 16, file.get()) != 16) return nullptr;
            formatTag = win32::ReadLittleEndian16(format);
            channels = win32::ReadLittleEndian16(format + 2);
            sampleRate = win32::ReadLittleEndian32(format + 4);
            byteRate = win32::ReadLittleEndian32(format + 8);
            // Bytes 12-13 of the format are passed over.
            bits = win32::ReadLittleEndian16(format + 14);
            haveFormat = true;
            // Skips what is left of the chunk plus its pad byte: a size of 18 skips 2, a size of
            // 17 skips 1 + 1.
            if (_fseeki64(file.get(), (size - 16) + (size & 1), SEEK_CUR) != 0) return nullptr;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A data chunk before any format chunk refuses the file.
            if (!haveFormat) return nullptr;
            std::unique_ptr<WavReader> reader{new WavReader()};
            MediaInfo& info = reader->info_;
            info.hasAudio = true;
            info.audioCodec = PcmCodec(formatTag, bits);
            info.channels = channels;
            info.sampleRate = sampleRate > INT32_MAX ? INT32_MAX : static_cast<int>(sampleRate);
            // Widened to 64 bits so it cannot wrap: 176400 bytes a second gives 1411200.
            const unsigned long long bitrate = static_cast<unsigned long long>(byteRate) * 8;
            info.audioBitrate = bitrate > INT32_MAX ? INT32_MAX : static_cast<int>(bitrate);
            // Data size times 1000 over byte rate, in 64 bits: 1764000 bytes at 176400 gives 10000
            // ms; a zero byte rate gives 0 instead of dividing.
            info.durationMs = byteRate == 0 ? 0
                                            : static_cast<int64_t>(static_cast<unsigned long long>(size) *
                                                                   1000 / byteRate);
            return reader;
        } else if (_fseeki64(file.get(), static_cast<long long>(size) + (size & 1), SEEK_CUR) != 0) {
            return nullptr;
        }
    }
    // End of file without a data chunk.
    return nullptr;
}

}  // namespace slidekernel
