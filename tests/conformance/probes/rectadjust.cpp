// rectadjust.cpp - AdjustWindowRectEx: the outer rectangle for a wanted client rectangle, for
// several styles, and whether a window created with that outer size gets that client size.
#include "probe.h"

using namespace probe;

int main() {
    Begin("rectadjust");
    struct Style {
        const char* name;
        DWORD style;
        DWORD ex;
    };
    const Style styles[] = {
        {"overlapped", WS_OVERLAPPEDWINDOW, 0},
        {"caption", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0},
        {"border", WS_POPUP | WS_BORDER, 0},
        {"dlgframe", WS_POPUP | WS_DLGFRAME, 0},
        {"popup", WS_POPUP, 0},
        {"clientedge", WS_POPUP, WS_EX_CLIENTEDGE},
    };
    const int capt = GetSystemMetrics(SM_CYCAPTION);
    for (const Style& s : styles) {
        const std::string key = std::string("adjust.") + s.name;
        RECT r = {0, 0, 400, 300};
        const BOOL ok = AdjustWindowRectEx(&r, s.style, FALSE, s.ex);
        Emit(key + ".returned", ok ? "TRUE" : "FALSE");
        // The frame is symmetric but for the caption, whose height is a system metric.
        Emit(key + ".sides_equal", Yes(-r.left == r.right - 400));
        const int extra = (-r.top) - (r.bottom - 300);
        Emit(key + ".top_minus_bottom", extra == 0      ? "0"
                                        : extra == capt ? "CAPTION"
                                                        : "px" + std::to_string(extra));
        HWND h = MakeWindow(s.name, s.style | WS_VISIBLE, 100, 100, r.right - r.left,
                            r.bottom - r.top, nullptr, s.ex);
        PumpUntil([&] { return GetForegroundWindow() == h; }, 3000);
        RECT cl = {};
        GetClientRect(h, &cl);
        Emit(key + ".client_of_adjusted_window", RectText(cl));
    }
    return 0;
}
