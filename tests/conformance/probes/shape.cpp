// shape.cpp - a window region is in window coordinates: its 0,0 is the corner of the frame, not
// of the client area. A captioned window gets a region that ends a little below the top of its
// client area; a click just below that line must miss the window, a click just above it must
// reach it. (Without a frame both readings agree: the rect probe reports that first.)
#include "probe.h"

using namespace probe;

namespace {

std::vector<std::string> g_in;

bool OnMessage(HWND h, UINT msg, WPARAM, LPARAM lp, LRESULT*) {
    if (msg == WM_LBUTTONDOWN)
        g_in.push_back(NameOf(h) + " WM_LBUTTONDOWN " + std::to_string(GET_X_LPARAM(lp)) + "," +
                       std::to_string(GET_Y_LPARAM(lp)));
    return false;
}

void ClickAt(HWND h, int x, int y) {
    MovePointer(h, x, y);
    Drive("click 1");
}

} // namespace

int main() {
    Begin("shape");
    SetHook(OnMessage);
    HWND h = MakeWindow("main", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 100, 100, 300, 200);
    Ready(h);
    RECT win = {};
    GetWindowRect(h, &win);
    POINT origin = {0, 0};
    ClientToScreen(h, &origin);
    const int top = origin.y - win.top;
    // The region keeps the frame's top and 20 pixels of the client area.
    const int kept = 20;
    Emit("shape.setwindowrgn",
         SetWindowRgn(h, CreateRectRgn(0, 0, win.right - win.left, top + kept), TRUE) ? "nonzero"
                                                                                      : "0");
    Pump();
    g_in.clear();
    ClickAt(h, 40, kept + 10); // below the region in window coordinates
    ClickAt(h, 40, kept - 10); // inside it either way: always reaches the window
    PumpUntil(
        [&] {
            return !g_in.empty() &&
                   g_in.back() == "main WM_LBUTTONDOWN 40," + std::to_string(kept - 10);
        },
        3000);
    EmitList("shape.clicks", g_in);
    return 0;
}
