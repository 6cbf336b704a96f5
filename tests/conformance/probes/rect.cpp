// rect.cpp - window and client rectangles of top-level windows of several styles: the outer
// rectangle is what was asked for, the client area is what the non-client frame leaves, and
// both follow MoveWindow. Frame widths are named after the system metrics they equal, so the
// keys do not depend on one system's theme.
#include "probe.h"

using namespace probe;

namespace {

// `v` as a sum of the frame metrics that make it up ("CAPTION+FRAME"), or its number.
std::string Metric(int v, bool vertical, bool withCaption) {
    struct M {
        const char* name;
        int value;
    };
    const M edges[] = {
        {"0", 0},
        {"BORDER", GetSystemMetrics(vertical ? SM_CYBORDER : SM_CXBORDER)},
        {"DLGFRAME", GetSystemMetrics(vertical ? SM_CYDLGFRAME : SM_CXDLGFRAME)},
        {"FRAME", GetSystemMetrics(vertical ? SM_CYFRAME : SM_CXFRAME)},
        {"FRAME+PADDED", GetSystemMetrics(vertical ? SM_CYFRAME : SM_CXFRAME) +
                             GetSystemMetrics(SM_CXPADDEDBORDER)},
    };
    const int caption = withCaption ? GetSystemMetrics(SM_CYCAPTION) : 0;
    for (const M& m : edges)
        if (v == caption + m.value)
            return withCaption ? std::string("CAPTION+") + m.name : m.name;
    return "px" + std::to_string(v);
}

// The rectangles of `h`, which was asked for at (x, y) with size w x h.
void Report(const std::string& key, HWND hwnd, int x, int y, int w, int h, bool caption) {
    RECT win = {}, cl = {};
    GetWindowRect(hwnd, &win);
    GetClientRect(hwnd, &cl);
    POINT origin = {0, 0};
    ClientToScreen(hwnd, &origin);
    Emit(key + ".window.offset", std::to_string(win.left - x) + "," + std::to_string(win.top - y));
    Emit(key + ".window.size",
         std::to_string(win.right - win.left) + "x" + std::to_string(win.bottom - win.top));
    Emit(key + ".client.origin", std::to_string(cl.left) + "," + std::to_string(cl.top));
    const int left = origin.x - win.left, top = origin.y - win.top;
    const int right = win.right - origin.x - cl.right, bottom = win.bottom - origin.y - cl.bottom;
    Emit(key + ".frame.left", Metric(left, false, false));
    Emit(key + ".frame.top", Metric(top, true, caption));
    Emit(key + ".frame.right", Metric(right, false, false));
    Emit(key + ".frame.bottom", Metric(bottom, true, false));
    Emit(key + ".client.size_plus_frame",
         std::to_string(cl.right + left + right) + "x" + std::to_string(cl.bottom + top + bottom));
    (void)w, (void)h;
}

// Pumps until `h`'s outer rectangle is at (x, y), for at most half a second: a window manager
// places and frames a window a little after the call that showed or moved it.
void Settle(HWND h, int x, int y) {
    PumpUntil(
        [&] {
            RECT r = {};
            GetWindowRect(h, &r);
            return r.left == x && r.top == y;
        },
        500);
}

} // namespace

int main() {
    Begin("rect");
    struct Style {
        const char* name;
        DWORD style;
        DWORD ex;
        bool caption;
    };
    const Style styles[] = {
        {"overlapped", WS_OVERLAPPEDWINDOW, 0, true},
        {"caption", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, true},
        {"border", WS_POPUP | WS_BORDER, 0, false},
        {"dlgframe", WS_POPUP | WS_DLGFRAME, 0, false},
        {"popup", WS_POPUP, 0, false},
    };
    for (const Style& s : styles) {
        const std::string key = std::string("rect.") + s.name;
        HWND h = MakeWindow(s.name, s.style, 120, 110, 400, 300, nullptr, s.ex);
        Report(key + ".hidden", h, 120, 110, 400, 300, s.caption);
        ShowWindow(h, SW_SHOW);
        PumpUntil([&] { return GetForegroundWindow() == h; }, 3000);
        Settle(h, 120, 110);
        Report(key + ".shown", h, 120, 110, 400, 300, s.caption);
        MoveWindow(h, 150, 130, 360, 250, TRUE);
        Settle(h, 150, 130);
        Report(key + ".moved", h, 150, 130, 360, 250, s.caption);
    }
    // A child's rectangles: the client area of a bordered child is inside its border.
    HWND parent = MakeWindow("parent", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300);
    HWND child = MakeWindow("child", WS_CHILD | WS_BORDER | WS_VISIBLE, 20, 30, 100, 80, parent);
    Settle(parent, 100, 100);
    POINT p = {0, 0};
    ClientToScreen(parent, &p);
    RECT win = {}, cl = {};
    GetWindowRect(child, &win);
    GetClientRect(child, &cl);
    Emit("rect.child.window",
         RectText(RECT{win.left - p.x, win.top - p.y, win.right - p.x, win.bottom - p.y}));
    Emit("rect.child.client", RectText(cl));
    return 0;
}
