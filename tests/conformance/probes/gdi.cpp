// gdi.cpp - GDI results: BitBlt between 32-bit DIB sections (all four bytes of a pixel),
// ExtCreateRegion with and without a transformation, and regions handed to a window.
#include "probe.h"

#include <cstring>

using namespace probe;

namespace {

HBITMAP Dib32(int w, int h, DWORD** bits) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h; // top-down: row 0 first
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* p = nullptr;
    HBITMAP b = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
    *bits = static_cast<DWORD*>(p);
    return b;
}

void BitBlts() {
    DWORD *src = nullptr, *dst = nullptr;
    HBITMAP bs = Dib32(4, 4, &src), bd = Dib32(4, 4, &dst);
    Emit("gdi.dib32.created", Yes(bs && bd && src && dst));
    if (!src || !dst)
        return;
    for (int i = 0; i < 16; ++i)
        src[i] = 0x80402010u + DWORD(i), dst[i] = 0x11111111u;
    HDC ds = CreateCompatibleDC(nullptr), dd = CreateCompatibleDC(nullptr);
    HGDIOBJ os = SelectObject(ds, bs), od = SelectObject(dd, bd);
    const BOOL ok = BitBlt(dd, 0, 0, 4, 4, ds, 0, 0, SRCCOPY);
    Emit("gdi.bitblt32.returned", ok ? "TRUE" : "FALSE");
    Emit("gdi.bitblt32.pixel0", Hex(dst[0]));
    Emit("gdi.bitblt32.pixel15", Hex(dst[15]));
    // A part, to an offset: the rest of the destination keeps its bytes.
    for (int i = 0; i < 16; ++i)
        dst[i] = 0x11111111u;
    BitBlt(dd, 2, 1, 2, 2, ds, 1, 1, SRCCOPY);
    std::string rows;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            rows += Hex(dst[y * 4 + x] & 0xFF, 2) + (x < 3 ? "," : "");
        rows += y < 3 ? "/" : "";
    }
    Emit("gdi.bitblt32.offset.low_bytes", rows);
    Emit("gdi.bitblt32.offset.pixel_1_2", Hex(dst[1 * 4 + 2]));
    SelectObject(ds, os);
    SelectObject(dd, od);
    DeleteDC(ds);
    DeleteDC(dd);
    DeleteObject(bs);
    DeleteObject(bd);
}

// A region made of `rects` through ExtCreateRegion, with `xf` (may be null).
HRGN MakeRegion(const std::vector<RECT>& rects, const XFORM* xf, DWORD dwSize = 0) {
    std::vector<char> buf(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    RGNDATA* data = reinterpret_cast<RGNDATA*>(buf.data());
    data->rdh.dwSize = dwSize ? dwSize : sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = DWORD(rects.size());
    data->rdh.nRgnSize = DWORD(rects.size() * sizeof(RECT));
    RECT bound = {0, 0, 0, 0};
    for (size_t i = 0; i < rects.size(); ++i) {
        const RECT& r = rects[i];
        if (i == 0)
            bound = r;
        bound.left = r.left < bound.left ? r.left : bound.left;
        bound.top = r.top < bound.top ? r.top : bound.top;
        bound.right = r.right > bound.right ? r.right : bound.right;
        bound.bottom = r.bottom > bound.bottom ? r.bottom : bound.bottom;
    }
    data->rdh.rcBound = bound;
    if (!rects.empty())
        std::memcpy(data->Buffer, rects.data(), rects.size() * sizeof(RECT));
    return ExtCreateRegion(xf, DWORD(buf.size()), data);
}

void Describe(const std::string& key, HRGN r) {
    Emit(key + ".created", Yes(r != nullptr));
    if (!r)
        return;
    RECT box = {};
    const int kind = GetRgnBox(r, &box);
    static const char* kinds[] = {"ERROR", "NULLREGION", "SIMPLEREGION", "COMPLEXREGION"};
    Emit(key + ".kind", kind >= 0 && kind <= 3 ? kinds[kind] : std::to_string(kind));
    Emit(key + ".box", RectText(box));
    const DWORD size = GetRegionData(r, 0, nullptr);
    Emit(key + ".rects", size >= sizeof(RGNDATAHEADER)
                             ? std::to_string((size - sizeof(RGNDATAHEADER)) / sizeof(RECT))
                             : "?");
    std::string in;
    const POINT pts[] = {{0, 0}, {5, 5}, {9, 9}, {10, 10}, {24, 5}, {45, 15}, {64, 24}, {65, 25}};
    for (const POINT& p : pts)
        in += PtInRegion(r, p.x, p.y) ? "1" : "0";
    Emit(key + ".contains", in);
}

void Regions() {
    const std::vector<RECT> two = {{0, 0, 10, 10}, {20, 0, 25, 10}};
    Describe("gdi.extregion.plain", MakeRegion(two, nullptr));
    const XFORM identity = {1, 0, 0, 1, 0, 0};
    Describe("gdi.extregion.identity", MakeRegion(two, &identity));
    const XFORM moved = {1, 0, 0, 1, 5, 5};
    Describe("gdi.extregion.translate", MakeRegion(two, &moved));
    const XFORM scaled = {2, 0, 0, 2, 5, 5};
    Describe("gdi.extregion.scale_translate", MakeRegion(two, &scaled));
    const XFORM mirrored = {-1, 0, 0, 1, 30, 0};
    Describe("gdi.extregion.mirror", MakeRegion(two, &mirrored));
    Describe("gdi.extregion.empty", MakeRegion({}, nullptr));
    Describe("gdi.extregion.bad_header_size", MakeRegion(two, nullptr, 8));
}

void WindowRegions() {
    HWND h = MakeWindow("main", WS_POPUP | WS_VISIBLE, 100, 100, 200, 150);
    HRGN r = CreateRectRgn(0, 0, 50, 50);
    Emit("gdi.setwindowrgn.returned", SetWindowRgn(h, r, TRUE) ? "nonzero" : "0");
    // The system owns the region now: the program must not delete it.
    Emit("gdi.setwindowrgn.deleteobject", DeleteObject(r) ? "TRUE" : "FALSE");
    Emit("gdi.setwindowrgn.reset", SetWindowRgn(h, nullptr, TRUE) ? "nonzero" : "0");
    HRGN other = CreateRectRgn(0, 0, 10, 10);
    Emit("gdi.ownregion.deleteobject", DeleteObject(other) ? "TRUE" : "FALSE");
    Emit("gdi.ownregion.deleted_twice", DeleteObject(other) ? "TRUE" : "FALSE");
}

} // namespace

int main() {
    Begin("gdi");
    BitBlts();
    Regions();
    WindowRegions();
    return 0;
}
