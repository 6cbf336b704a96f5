// loadimage.cpp - LoadImageA (LR_LOADFROMFILE) over bitmap files this probe writes itself:
// well-formed ones, sloppy ones that other programs write (wrong sizes in the headers, more
// colours than the depth has, a pixel block cut short) and broken ones.
#include "probe.h"

#include <cstdio>
#include <cstring>

using namespace probe;

namespace {

using Bytes = std::vector<unsigned char>;

void Put16(Bytes& b, unsigned v) {
    b.push_back(v & 0xFF), b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, unsigned long v) {
    Put16(b, v & 0xFFFF), Put16(b, (v >> 16) & 0xFFFF);
}

// A bitmap file; its header fields start out right and each case spoils some of them.
struct File {
    char magic[2] = {'B', 'M'};
    long bfSize = -1;  // -1: the real size
    long offBits = -1; // -1: right after the colours
    unsigned headerSize = 40;
    long width = 3, height = 2;
    unsigned bitCount = 24;
    unsigned long sizeImage = ~0ul; // ~0: the real size
    unsigned long clrUsed = 0;
    int colours = 0; // colour-table entries actually written
    long cut = 0;    // bytes taken off the end
    long drawn = 0;  // the width the pixels are written for, when the header claims another

    Bytes Make() const {
        const long long w = drawn ? drawn : width, h = height < 0 ? -height : height;
        const long long stride = ((w * bitCount + 31) / 32) * 4, used = (w * bitCount + 7) / 8;
        Bytes pixels;
        for (long long y = 0; y < h; ++y)
            for (long long i = 0; i < stride; ++i)
                pixels.push_back((unsigned char)(i < used ? 0x10 * (y + 1) + i : 0));
        Bytes info;
        if (headerSize == 12) {
            Put32(info, 12), Put16(info, unsigned(width)), Put16(info, unsigned(height));
            Put16(info, 1), Put16(info, bitCount);
        } else {
            Put32(info, headerSize), Put32(info, width), Put32(info, height), Put16(info, 1);
            Put16(info, bitCount), Put32(info, 0);
            Put32(info, sizeImage == ~0ul ? pixels.size() : sizeImage);
            Put32(info, 2835), Put32(info, 2835), Put32(info, clrUsed), Put32(info, 0);
        }
        for (int i = 0; i < colours; ++i) {
            info.push_back((unsigned char)(i * 3)), info.push_back((unsigned char)(i * 5));
            info.push_back((unsigned char)(i * 7));
            if (headerSize != 12)
                info.push_back(0);
        }
        Bytes b;
        b.push_back(magic[0]), b.push_back(magic[1]);
        const unsigned long total = 14 + info.size() + pixels.size();
        Put32(b, bfSize < 0 ? total : (unsigned long)bfSize);
        Put32(b, 0);
        Put32(b, offBits < 0 ? 14 + info.size() : (unsigned long)offBits);
        b.insert(b.end(), info.begin(), info.end());
        b.insert(b.end(), pixels.begin(), pixels.end());
        b.resize(size_t(long(b.size()) - cut < 0 ? 0 : long(b.size()) - cut));
        return b;
    }
};

void Try(const std::string& name, const File& f, UINT flags = LR_CREATEDIBSECTION) {
    const std::string path = "conf-" + name + ".bmp";
    const Bytes bytes = f.Make();
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    const std::string key = "loadimage." + name;
    HANDLE img = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | flags);
    Emit(key + ".loaded", Yes(img != nullptr));
    if (!img)
        return;
    BITMAP bm = {};
    GetObjectA(img, sizeof bm, &bm);
    Emit(key + ".size", std::to_string(bm.bmWidth) + "x" + std::to_string(bm.bmHeight));
    if (flags & LR_CREATEDIBSECTION) {
        Emit(key + ".bits_per_pixel", bm.bmBitsPixel);
        Emit(key + ".width_bytes", bm.bmWidthBytes);
        std::string hex;
        const unsigned char* p = static_cast<const unsigned char*>(bm.bmBits);
        const long n = p ? bm.bmWidthBytes * bm.bmHeight : 0;
        for (long i = 0; i < n && i < 48; ++i)
            hex += Hex(p[i], 2).substr(2);
        Emit(key + ".bits", hex.empty() ? "none" : hex);
    }
    DeleteObject(img);
}

// The cases spoil a 3 x 2 24-bit file; Pal8 makes it a 4 x 2 8-bit one with a short table.
void Pal8(File& f) {
    f.bitCount = 8, f.width = 4, f.colours = 4, f.clrUsed = 4;
}
void FullPal8(File& f) {
    Pal8(f);
    f.colours = 256, f.clrUsed = 0;
}

} // namespace

int main() {
    Begin("loadimage");
    struct Case {
        const char* name;
        void (*make)(File&);
        UINT flags;
    };
    const Case cases[] = {
        {"rgb24", [](File&) {}, LR_CREATEDIBSECTION},
        {"rgb24_default_flags", [](File&) {}, 0},
        {"pal8", Pal8, LR_CREATEDIBSECTION},
        {"pal8_full_table", FullPal8, LR_CREATEDIBSECTION},
        {"rgb24_top_down", [](File& f) { f.height = -2; }, LR_CREATEDIBSECTION},
        {"core24", [](File& f) { f.headerSize = 12; }, LR_CREATEDIBSECTION},
        // Sloppy: what real files get wrong and readers accept.
        {"sloppy_bfsize_small", [](File& f) { f.bfSize = 1; }, LR_CREATEDIBSECTION},
        {"sloppy_bfsize_large", [](File& f) { f.bfSize = 100000; }, LR_CREATEDIBSECTION},
        {"sloppy_sizeimage_zero", [](File& f) { f.sizeImage = 0; }, LR_CREATEDIBSECTION},
        {"sloppy_sizeimage_large", [](File& f) { f.sizeImage = 100000; }, LR_CREATEDIBSECTION},
        {"sloppy_sizeimage_small", [](File& f) { f.sizeImage = 3; }, LR_CREATEDIBSECTION},
        {"sloppy_too_many_colours", [](File& f) { FullPal8(f), f.clrUsed = 1000; },
         LR_CREATEDIBSECTION},
        {"sloppy_colours_past_depth", [](File& f) { Pal8(f), f.clrUsed = 300, f.colours = 300; },
         LR_CREATEDIBSECTION},
        {"sloppy_short_pixels_rgb24", [](File& f) { f.cut = 4; }, LR_CREATEDIBSECTION},
        {"sloppy_short_pixels_pal8", [](File& f) { Pal8(f), f.cut = 2; }, LR_CREATEDIBSECTION},
        {"sloppy_short_pixels_row", [](File& f) { f.cut = 12; }, LR_CREATEDIBSECTION},
        // Broken: nothing sensible to show.
        {"broken_magic", [](File& f) { f.magic[0] = 'X'; }, LR_CREATEDIBSECTION},
        {"broken_header_cut", [](File& f) { f.cut = 30; }, LR_CREATEDIBSECTION},
        {"broken_zero_width", [](File& f) { f.width = 0; }, LR_CREATEDIBSECTION},
        {"broken_bit_count", [](File& f) { f.bitCount = 7; }, LR_CREATEDIBSECTION},
        {"broken_huge_width", [](File& f) { f.drawn = f.width, f.width = 0x7FFFFFFF; },
         LR_CREATEDIBSECTION},
        {"broken_header_size", [](File& f) { f.headerSize = 20; }, LR_CREATEDIBSECTION},
        // Last: a reader that trusts the offset reads past the end of the file and may crash.
        {"broken_offbits_past_end", [](File& f) { f.offBits = 5000; }, LR_CREATEDIBSECTION},
    };
    Emit("loadimage.missing_file.loaded",
         Yes(LoadImageA(nullptr, "conf-no-such-file.bmp", IMAGE_BITMAP, 0, 0,
                        LR_LOADFROMFILE | LR_CREATEDIBSECTION) != nullptr));
    for (const Case& c : cases) {
        File f;
        c.make(f);
        Try(c.name, f, c.flags);
    }
    return 0;
}
