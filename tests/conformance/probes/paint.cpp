// paint.cpp - invalidation and WM_PAINT: which part of the client area a paint covers
// (rcPaint), when the background is erased, when a paint is owed at all.
#include "probe.h"

using namespace probe;

namespace {

std::vector<std::string> g_paints; // "rcPaint erase=..." per WM_PAINT, WM_ERASEBKGND as "erase"

bool OnMessage(HWND h, UINT msg, WPARAM, LPARAM, LRESULT* result) {
    if (msg == WM_ERASEBKGND) {
        g_paints.push_back("WM_ERASEBKGND");
        return false; // the class brush paints it
    }
    if (msg != WM_PAINT)
        return false;
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    g_paints.push_back("WM_PAINT " + RectText(ps.rcPaint) + " fErase=" + (ps.fErase ? "1" : "0"));
    EndPaint(h, &ps);
    *result = 0;
    return true;
}

bool PaintPending(HWND h) {
    MSG m;
    return PeekMessageA(&m, h, WM_PAINT, WM_PAINT, PM_NOREMOVE) && m.message == WM_PAINT;
}

// Invalidates the given rectangles, then paints at once with UpdateWindow.
void Case(HWND h, const std::string& key, std::initializer_list<RECT> rects, BOOL erase) {
    ValidateRect(h, nullptr);
    g_paints.clear();
    for (const RECT& r : rects)
        InvalidateRect(h, &r, erase);
    Emit(key + ".pending", Yes(PaintPending(h)));
    UpdateWindow(h);
    Emit(key + ".pending_after_update", Yes(PaintPending(h)));
    EmitList(key + ".msg", g_paints);
}

} // namespace

int main() {
    Begin("paint");
    SetHook(OnMessage);
    HWND h = MakeWindow("main", WS_POPUP, 100, 100, 200, 150);
    g_paints.clear();
    ShowWindow(h, SW_SHOW);
    UpdateWindow(h);
    EmitList("paint.first.msg", g_paints);
    // What the X server exposes arrives later and may ask for more paints: let it all settle.
    Ready(h);
    PumpUntil([&] { return !PaintPending(h); }, 3000);

    Case(h, "paint.none", {}, TRUE);
    InvalidateRect(h, nullptr, TRUE);
    g_paints.clear();
    UpdateWindow(h);
    EmitList("paint.whole.msg", g_paints);

    Case(h, "paint.partial", {RECT{10, 20, 50, 60}}, TRUE);
    Case(h, "paint.two", {RECT{10, 10, 20, 20}, RECT{50, 50, 60, 70}}, TRUE);
    Case(h, "paint.noerase", {RECT{30, 30, 40, 40}}, FALSE);
    Case(h, "paint.clipped", {RECT{150, 100, 400, 400}}, TRUE);
    Case(h, "paint.outside", {RECT{300, 300, 400, 400}}, TRUE);
    Case(h, "paint.empty", {RECT{40, 40, 40, 80}}, TRUE);

    // A validated rectangle leaves the rest owed.
    ValidateRect(h, nullptr);
    g_paints.clear();
    RECT all = {0, 0, 200, 150}, left = {0, 0, 100, 150};
    InvalidateRect(h, &all, FALSE);
    ValidateRect(h, &left);
    UpdateWindow(h);
    EmitList("paint.validated_half.msg", g_paints);

    // A paint owed is a queued WM_PAINT, retrieved once and only when nothing else waits.
    ValidateRect(h, nullptr);
    InvalidateRect(h, nullptr, FALSE);
    PostMessageA(h, WM_USER, 0, 0);
    MSG m = {};
    PeekMessageA(&m, h, 0, 0, PM_REMOVE);
    Emit("paint.queue.first", MsgName(m.message));
    PeekMessageA(&m, h, 0, 0, PM_NOREMOVE);
    Emit("paint.queue.second", MsgName(m.message));
    g_paints.clear();
    Pump();
    EmitList("paint.queue.msg", g_paints);
    Emit("paint.queue.pending_after", Yes(PaintPending(h)));
    return 0;
}
