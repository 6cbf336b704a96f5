// windowrgn.cpp - SetWindowRgn takes window coordinates (the frame's corner is 0,0, not the
// client area's), and GetWindowRgn gives the same region back.
#include "probe.h"

using namespace probe;

int main() {
    Begin("windowrgn");
    for (DWORD style : {DWORD(WS_POPUP), DWORD(WS_OVERLAPPEDWINDOW)}) {
        const std::string key = style == WS_POPUP ? "windowrgn.popup" : "windowrgn.overlapped";
        HWND h = MakeWindow("main", style | WS_VISIBLE, 100, 100, 300, 200);
        SetWindowRgn(h, CreateRectRgn(0, 0, 50, 40), TRUE);
        HRGN copy = CreateRectRgn(0, 0, 0, 0);
        const int kind = GetWindowRgn(h, copy);
        RECT box = {};
        GetRgnBox(copy, &box);
        Emit(key + ".getwindowrgn.kind", kind);
        Emit(key + ".getwindowrgn.box", RectText(box));
        DeleteObject(copy);
    }
    return 0;
}
