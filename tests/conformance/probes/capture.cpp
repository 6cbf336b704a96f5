// capture.cpp - mouse capture: where the pointer's motion goes while a window has captured the
// mouse (with and without a button down), WM_CAPTURECHANGED when the capture moves or ends,
// and motion going to the window under the pointer again once it is released.
#include "probe.h"

using namespace probe;

namespace {

std::vector<std::string> g_in;
HWND g_a = nullptr, g_b = nullptr;
bool g_captureOnClick = false;

// Motion is logged with the screen point it stands for, so the log says where the pointer was
// (on a, on b, outside) whichever window got it.
std::string Where(HWND h, LPARAM lp) {
    POINT p = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    ClientToScreen(h, &p);
    for (HWND w : {g_a, g_b}) {
        RECT r;
        GetWindowRect(w, &r);
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
            return "over-" + NameOf(w);
    }
    return "outside";
}

bool OnMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp, LRESULT*) {
    switch (msg) {
    case WM_MOUSEMOVE: {
        const std::string e = NameOf(h) + " WM_MOUSEMOVE " + Where(h, lp) + " mk=" + Hex(wp, 4);
        if (g_in.empty() || g_in.back() != e)
            g_in.push_back(e);
        break;
    }
    case WM_LBUTTONDOWN:
        g_in.push_back(NameOf(h) + " WM_LBUTTONDOWN " + Where(h, lp));
        if (g_captureOnClick)
            SetCapture(h);
        break;
    case WM_LBUTTONUP:
        g_in.push_back(NameOf(h) + " WM_LBUTTONUP " + Where(h, lp));
        if (g_captureOnClick)
            ReleaseCapture();
        break;
    case WM_CAPTURECHANGED:
        g_in.push_back(NameOf(h) + " WM_CAPTURECHANGED new=" + NameOf(HWND(lp)));
        break;
    default:
        break;
    }
    return false;
}

bool Seen(const std::string& entry) {
    return Contains(g_in, entry);
}

void MoveTo(int x, int y) {
    MovePointer(nullptr, x, y);
}

} // namespace

int main() {
    Begin("capture");
    SetHook(OnMessage);
    g_a = MakeWindow("a", WS_POPUP, 100, 100, 200, 150);
    g_b = MakeWindow("b", WS_POPUP | WS_VISIBLE, 400, 100, 200, 150);
    Ready(g_a);
    const int ax = 200, ay = 175, bx = 500, by = 175, outX = 700, outY = 500;
    MoveTo(ax, ay);
    PumpUntil([] { return Seen("a WM_MOUSEMOVE over-a"); }, 3000);

    // Captured without a button down: motion over the program's other window comes to the
    // capture; motion over no window of the program does not.
    g_in.clear();
    Emit("capture.set.returned", NameOf(SetCapture(g_a)));
    Emit("capture.set.getcapture", NameOf(GetCapture()));
    MoveTo(bx, by);
    PumpUntil([] { return Seen("a WM_MOUSEMOVE over-b") || Seen("b WM_MOUSEMOVE"); }, 3000);
    MoveTo(outX, outY);
    MoveTo(ax, ay);
    PumpUntil([] { return Seen("a WM_MOUSEMOVE over-a"); }, 3000);
    EmitList("capture.nobutton.msg", g_in);

    g_in.clear();
    Emit("capture.switch.returned", NameOf(SetCapture(g_b)));
    Emit("capture.switch.getcapture", NameOf(GetCapture()));
    Pump();
    EmitList("capture.switch.msg", g_in);

    g_in.clear();
    Emit("capture.release.returned", ReleaseCapture() ? "TRUE" : "FALSE");
    Emit("capture.release.getcapture", NameOf(GetCapture()));
    MoveTo(bx, by);
    PumpUntil([] { return Seen("b WM_MOUSEMOVE over-b") || Seen("a WM_MOUSEMOVE over-b"); }, 3000);
    EmitList("capture.release.msg", g_in);

    // A drag that captures on the press: everything until the release comes to the window.
    MoveTo(ax, ay);
    PumpUntil([] { return Seen("a WM_MOUSEMOVE over-a"); }, 3000);
    g_captureOnClick = true;
    g_in.clear();
    Drive("mousedown 1");
    PumpUntil([] { return Seen("a WM_LBUTTONDOWN"); }, 3000);
    MoveTo(outX, outY);
    PumpUntil([] { return Seen("a WM_MOUSEMOVE outside"); }, 3000);
    MoveTo(bx, by);
    PumpUntil([] { return Seen("a WM_MOUSEMOVE over-b"); }, 3000);
    Drive("mouseup 1");
    PumpUntil([] { return Seen("a WM_CAPTURECHANGED"); }, 3000);
    EmitList("capture.drag.msg", g_in);
    g_captureOnClick = false;

    // The capture ends with the window that holds it.
    SetCapture(g_b);
    g_in.clear();
    DestroyWindow(g_b);
    Emit("capture.destroyed.getcapture", NameOf(GetCapture()));
    EmitList("capture.destroyed.msg", g_in);
    return 0;
}
