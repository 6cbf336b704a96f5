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
    long stride() const { return ((width * long(bitCount) + 31) / 32) * 4; }

    Bytes Make() const {
        const long h = height < 0 ? -height : height;
        Bytes pixels;
        for (long y = 0; y < h; ++y)
            for (long i = 0; i < stride(); ++i)
                pixels.push_back(
                    (unsigned char)(i < (width * long(bitCount) + 7) / 8 ? 0x10 * (y + 1) + i : 0));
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

} // namespace

int main() {
    Begin("loadimage");
    File rgb;
    Try("rgb24", rgb);
    Try("rgb24_default_flags", rgb, 0);
    File pal;
    pal.bitCount = 8, pal.width = 4, pal.colours = 4, pal.clrUsed = 4;
    Try("pal8", pal);
    File fullPal = pal;
    fullPal.colours = 256, fullPal.clrUsed = 0;
    Try("pal8_full_table", fullPal);
    File topDown = rgb;
    topDown.height = -2;
    Try("rgb24_top_down", topDown);
    File core = rgb;
    core.headerSize = 12;
    Try("core24", core);

    // Sloppy: what real files get wrong and readers accept.
    File f = rgb;
    f.bfSize = 1;
    Try("sloppy_bfsize_small", f);
    f.bfSize = 100000;
    Try("sloppy_bfsize_large", f);
    f = rgb;
    f.sizeImage = 0;
    Try("sloppy_sizeimage_zero", f);
    f.sizeImage = 100000;
    Try("sloppy_sizeimage_large", f);
    f.sizeImage = 3;
    Try("sloppy_sizeimage_small", f);
    f = fullPal;
    f.clrUsed = 1000;
    Try("sloppy_too_many_colours", f);
    f = pal;
    f.clrUsed = 300, f.colours = 300;
    Try("sloppy_colours_past_depth", f);
    f = rgb;
    f.cut = 4;
    Try("sloppy_short_pixels_rgb24", f);
    f = pal;
    f.cut = 2;
    Try("sloppy_short_pixels_pal8", f);
    f = rgb;
    f.cut = 12;
    Try("sloppy_short_pixels_row", f);

    // Broken: nothing sensible to show.
    f = rgb;
    f.magic[0] = 'X';
    Try("broken_magic", f);
    f = rgb;
    f.cut = 30;
    Try("broken_header_cut", f);
    f = rgb;
    f.width = 0;
    Try("broken_zero_width", f);
    f = rgb;
    f.bitCount = 7;
    Try("broken_bit_count", f);
    f = rgb;
    f.width = 0x7FFFFFFF;
    Try("broken_huge_width", f);
    f = rgb;
    f.offBits = 5000;
    Try("broken_offbits_past_end", f);
    f = rgb;
    f.headerSize = 20;
    Try("broken_header_size", f);
    Emit("loadimage.missing_file.loaded",
         Yes(LoadImageA(nullptr, "conf-no-such-file.bmp", IMAGE_BITMAP, 0, 0,
                        LR_LOADFROMFILE | LR_CREATEDIBSECTION) != nullptr));
    return 0;
}
