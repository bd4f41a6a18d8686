// Fuzzes the frame checks natively: KeepStillPng against a model that copies the kept chunks
// out of place, and PngImageDataFits against a whole inflate of the kept data. Inputs start
// from the PNGs of a folder and are mutated chunk-wise (chunks dropped, repeated, moved, split,
// inserted with lengths of any size, lengths and bytes changed, the file cut or extended).
// Usage: still_png_fuzz FOLDER ITERATIONS [SEED]; see run.sh. Prints a case and ends with 1 at
// the first disagreement.
#include "PngFrameHeader.h"
#include "PngImageData.h"
#include "StillPng.h"
#include "win32/ByteOrder.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A chunk as Serialise writes it and Parse reads it: the four-letter type and its data, without
// the length or CRC.
struct Chunk {
    std::string type;
    Bytes data;
};

// Big-endian, as PNG lengths and CRCs are: 13 gives 00 00 00 0D.
Bytes Big32(uint32_t value) {
    return {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value)};
}

// Each length and CRC is recomputed from the chunk as it stands, so chunk mutations always
// serialise to well-framed chunks; bad CRCs or lengths come only from the byte-level damage that
// Mutate applies afterwards.
Bytes Serialise(const std::vector<Chunk>& chunks) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Chunk& c : chunks) {
        const Bytes length = Big32(static_cast<uint32_t>(c.data.size()));
        out.insert(out.end(), length.begin(), length.end());
        out.insert(out.end(), c.type.begin(), c.type.end());
        out.insert(out.end(), c.data.begin(), c.data.end());
        // The CRC covers exactly four type bytes; every type that MutateChunks uses has four
        // letters.
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(c.type.data()), 4);
        crc = crc32(crc, c.data.data(), static_cast<uInt>(c.data.size()));
        const Bytes crcBytes = Big32(static_cast<uint32_t>(crc));
        out.insert(out.end(), crcBytes.begin(), crcBytes.end());
    }
    return out;
}

std::vector<Chunk> Parse(const Bytes& png) {
    std::vector<Chunk> chunks;
    for (size_t at = 8; png.size() - at >= 12;) {
        const uint32_t length = win32::ReadBigEndian32(png.data() + at);
        // Parsing stops at the first length that runs past the end, so what follows that chunk is
        // dropped.
        if (length > png.size() - at - 12) break;
        chunks.push_back({std::string(png.begin() + at + 4, png.begin() + at + 8),
                          Bytes(png.begin() + at + 8, png.begin() + at + 8 + length)});
        at += 12 + length;
    }
    return chunks;
}

// The model: walk the chunks and copy the kept ones into a new buffer.
std::optional<Bytes> ModelKeep(const Bytes& png) {
    // The chunk types kept, each with the largest data length allowed: a 5-byte gAMA is dropped, a
    // 4-byte one kept.
    static const struct {
        const char* type;
        uint32_t maxLength;
    } kKept[] = {{"PLTE", 768}, {"tRNS", 256}, {"IDAT", 0x7FFFFFFF}, {"gAMA", 4},
                 {"cHRM", 32},  {"sRGB", 1},   {"sBIT", 4}};
    // Anything whose signature and header are refused is refused here too.
    if (!splash::ReadPngFrameSize(png.data(), png.size())) return std::nullopt;
    Bytes out(png.begin(), png.begin() + 8);
    bool data = false;
    size_t at = 8;
    // The walk looks at no more than kMaxPngChunks chunks; reaching that count without IEND is a
    // refusal.
    for (size_t n = 0; n < splash::kMaxPngChunks; ++n) {
        if (png.size() < at + 12) return std::nullopt;
        // Widened to 64 bits, so at + 12 + length cannot wrap.
        const uint64_t length = win32::ReadBigEndian32(png.data() + at);
        if (length > 0x7FFFFFFF || at + 12 + length > png.size()) return std::nullopt;
        const std::string type(png.begin() + at + 4, png.begin() + at + 8);
        // At IEND the output ends with a fresh empty IEND chunk, so IEND data and any bytes after
        // it are not carried over.
        if (type == "IEND") {
            // An IEND before any IDAT is a refusal, whether or not the IDAT would have been kept.
            if (!data) return std::nullopt;
            const Bytes end{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
            out.insert(out.end(), end.begin(), end.end());
            return out;
        }
        // The first chunk, already checked by ReadPngFrameSize, is always kept.
        bool keep = n == 0;
        for (const auto& k : kKept) keep = keep || (type == k.type && length <= k.maxLength);
        data = data || type == "IDAT";
        // Kept chunks are copied whole, with their length and CRC as found, so a bad CRC passes
        // through unchanged.
        if (keep) out.insert(out.end(), png.begin() + at, png.begin() + at + 12 + length);
        at += 12 + length;
    }
    return std::nullopt;
}

// The model of the data check, one way: data that fit inflate, all at once, to exactly what
// the picture needs.
bool WholeInflateAgrees(const Bytes& kept) {
    const std::optional<uint64_t> needed = splash::PngImageDataBytes(kept);
    if (!needed) return false;
    Bytes stream;
    for (const Chunk& c : Parse(kept)) {
        if (c.type == "IDAT") stream.insert(stream.end(), c.data.begin(), c.data.end());
    }
    // One byte more than the picture needs: a stream that inflates past *needed fills the extra
    // byte or stops short with an error, and either way fails the check below.
    Bytes out(*needed + 1);
    uLongf size = static_cast<uLongf>(out.size());
    uLong used = static_cast<uLong>(stream.size());
    // uncompress2 sets `used` to the input it consumed; requiring all of it means no bytes may
    // follow the zlib stream.
    const int result = uncompress2(out.data(), &size, stream.data(), &used);
    return result == Z_OK && size == *needed && used == stream.size();
}

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Mutator {
public:
    // A fixed seed gives the same sequence of inputs, so a failing case can be reproduced.
    explicit Mutator(uint32_t seed) : random_(seed) {}

    Bytes Mutate(const Bytes& seedFile) {
        std::vector<Chunk> chunks = Parse(seedFile);
        // From 1 to 4 chunk-level mutations are applied.
        const int steps = 1 + Below(4);
        // MutateChunks indexes chunks[at], so mutation stops once the list is empty.
        for (int i = 0; i < steps && !chunks.empty(); ++i) MutateChunks(chunks);
        Bytes out = Serialise(chunks);
        // Byte flips come after serialising, so they can break signatures, lengths and CRCs; this
        // happens in about 1 of 8 inputs.
        if (Below(8) == 0) FlipBytes(out);
        // In about 1 of 16 inputs the file is cut to a length from 0 to its full size.
        if (Below(16) == 0) out.resize(Below(static_cast<uint32_t>(out.size()) + 1));
        // Appends 1 to 40 copies of a single random byte.
        if (Below(16) == 0) out.insert(out.end(), 1 + Below(40), static_cast<uint8_t>(Below(256)));
        return out;
    }

private:
    uint32_t Below(uint32_t n) { return n == 0 ? 0 : random_() % n; }

    Bytes RandomBytes(size_t count) {
        Bytes b(count);
        for (auto& x : b) x = static_cast<uint8_t>(Below(256));
        return b;
    }

    void MutateChunks(std::vector<Chunk>& chunks) {
        static const char* kTypes[] = {"tEXt", "zTXt", "iTXt", "pHYs", "bKGD", "tIME", "iCCP", "gAMA", "cHRM",
                                       "sRGB", "sBIT", "PLTE", "tRNS", "IDAT", "IEND", "IHDR", "prVt", "acTL"};
        // The caller guarantees at least one chunk, so `at` is a valid index.
        const size_t at = Below(static_cast<uint32_t>(chunks.size()));
        switch (Below(8)) {
        case 0: chunks.erase(chunks.begin() + at); break;
        case 1: chunks.insert(chunks.begin() + at, chunks[Below(static_cast<uint32_t>(chunks.size()))]); break;
        case 2: {
            // A chunk of any type and a length from 0 to a few hundred bytes, 16 and past it.
            const size_t length = Below(2) ? Below(40) : Below(600);
            chunks.insert(chunks.begin() + at, Chunk{kTypes[Below(std::size(kTypes))], RandomBytes(length)});
            break;
        }
        case 3: std::swap(chunks[at], chunks[Below(static_cast<uint32_t>(chunks.size()))]); break;
        case 4: {
            // The data split into pieces at random places, as encoders do.
            for (size_t i = 0; i < chunks.size(); ++i) {
                if (chunks[i].type != "IDAT" || chunks[i].data.size() < 2) continue;
                // The cut falls in 1 .. size - 1, so neither piece is empty: with 10 bytes,
                // Below(9) gives 0 to 8 and the cut 1 to 9.
                const size_t cut = 1 + Below(static_cast<uint32_t>(chunks[i].data.size() - 1));
                Chunk tail{"IDAT", Bytes(chunks[i].data.begin() + cut, chunks[i].data.end())};
                chunks[i].data.resize(cut);
                chunks.insert(chunks.begin() + i + 1, tail);
                // Only the first IDAT of 2 or more bytes is split.
                break;
            }
            break;
        }
        case 5:
            // Flips a single bit of one data byte.
            if (!chunks[at].data.empty()) chunks[at].data[Below(static_cast<uint32_t>(chunks[at].data.size()))] ^= 1 << Below(8);
            break;
        // The new size runs from 0 to 19 bytes past the old one; growing pads with zeros.
        case 6: chunks[at].data.resize(Below(static_cast<uint32_t>(chunks[at].data.size()) + 20)); break;
        default: chunks[at].type = kTypes[Below(std::size(kTypes))]; break;
        }
    }

    void FlipBytes(Bytes& bytes) {
        if (bytes.empty()) return;
        const int flips = 1 + Below(4);
        for (int i = 0; i < flips; ++i) bytes[Below(static_cast<uint32_t>(bytes.size()))] = static_cast<uint8_t>(Below(256));
    }

    std::mt19937 random_;
};

void Dump(const char* what, const Bytes& input) {
    // The path is fixed, so each dump overwrites the last one.
    const std::string path = "/tmp/still_png_fuzz_case.png";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(input.data()), input.size());
    std::fprintf(stderr, "%s; the input is in %s\n", what, path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: still_png_fuzz FOLDER ITERATIONS [SEED]\n");
        return 2;
    }
    std::vector<Bytes> seeds;
    // A folder that cannot be opened ends the same way as one with no PNGs.
    if (DIR* folder = opendir(argv[1])) {
        while (dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            // Only names longer than ".png" that end in it, case-sensitively, are taken.
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) {
                seeds.push_back(ReadFile(std::string(argv[1]) + "/" + name));
            }
        }
        closedir(folder);
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "no PNG in %s\n", argv[1]);
        return 2;
    }
    const long iterations = std::atol(argv[2]);
    // Without a third argument the seed is 1.
    Mutator mutator(argc > 3 ? static_cast<uint32_t>(std::atol(argv[3])) : 1);
    long accepted = 0, fitting = 0;
    // The seeds themselves first: each is kept and its data fit.
    for (const Bytes& seed : seeds) {
        // KeepStillPng edits its argument, so a copy is passed.
        Bytes kept = seed;
        if (!splash::KeepStillPng(kept) || !splash::PngImageDataFits(kept)) {
            Dump("an unmutated seed was refused", seed);
            return 1;
        }
    }
    for (long i = 0; i < iterations; ++i) {
        // Seed files are taken in turn.
        const Bytes input = mutator.Mutate(seeds[static_cast<size_t>(i) % seeds.size()]);
        Bytes walked = input;
        const bool kept = splash::KeepStillPng(walked);
        const std::optional<Bytes> model = ModelKeep(input);
        // Both sides must refuse together, and when they keep, the bytes must match exactly.
        if (kept != model.has_value() || (kept && walked != *model)) {
            Dump(kept ? "the walker kept other bytes than the model" : "the walker and the model disagree on refusing", input);
            return 1;
        }
        if (!kept) continue;
        ++accepted;
        // The check runs in one direction only: what PngImageDataFits accepts must inflate whole,
        // but its refusals are not compared.
        if (splash::PngImageDataFits(walked)) {
            ++fitting;
            if (!WholeInflateAgrees(walked)) {
                Dump("data the check let through do not inflate whole to the picture", input);
                return 1;
            }
        }
    }
    // `accepted` counts inputs kept by both the walker and the model, `fitting` those whose data
    // also passed the data check.
    std::printf("%ld inputs from %zu seeds: %ld kept by the walker as by the model, %ld of them with fitting data\n",
                iterations, seeds.size(), accepted, fitting);
    return 0;
}
