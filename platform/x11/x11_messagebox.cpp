// x11_messagebox.cpp - MessageBoxA: the test hook, the no-display fallback on standard error,
// and the modal loop's link to our windows. The dialog itself lives in x11_msgbox.cpp.
//
// While the box is open, events for the program's other windows still become messages; only
// repaints are dispatched (input for them waits in the queue, as a modal box wants), so the
// rest of the program keeps its picture but nothing else runs.
//
// Like every modal loop, the box gives way to a quit request: when a WM_QUIT is pending as it
// would open, or comes while it is open (a repaint or the loss of a window posted it), the box
// closes unanswered and MessageBoxA returns 0. The WM_QUIT stays in the queue for the program's
// own loop, which is what ends the program.
#include <cstdio>

#include "platform/platform_ext.h"
#include "platform/x11/msgbox.h"
#include "platform/x11/x11_internal.h"

namespace {

VelvixMessageBoxHook g_hook = nullptr;

bool QuitPending() {
    return velvix::core::Queue().QuitPending();
}

void ServeOthers(XEvent& e) {
    velvix::x11::HandleEvent(e);
    // The dialog's own events must stay in the X queue for the dialog: peek without pumping.
    // A pending WM_QUIT answers any peek, whatever its range: stop before taking it, so that it
    // stays for the program's loop (and ends the box).
    ++velvix::core::TheState().pumpHold;
    MSG m;
    while (!QuitPending() && PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
        DispatchMessageA(&m);
    --velvix::core::TheState().pumpHold;
}

} // namespace

extern "C" {

VelvixMessageBoxHook VelvixSetMessageBoxHook(VelvixMessageBoxHook hook) {
    VelvixMessageBoxHook old = g_hook;
    g_hook = hook;
    return old;
}

int WINAPI MessageBoxA(HWND hWnd, LPCSTR text, LPCSTR caption, UINT type) {
    if (g_hook)
        return g_hook(hWnd, text, caption, type);
    if (QuitPending())
        return 0;
    velvix::x11::Connection* conn = velvix::x11::Conn();
    if (!conn) {
        std::fprintf(stderr, "%s: %s\n", caption ? caption : "Error", text ? text : "");
        std::fflush(stderr);
        return 0;
    }
    // The pointer must be free for the box even if a window holds the capture.
    ReleaseCapture();
    ::Window owner = 0;
    if (hWnd && velvix::core::LookupLiveWindow(hWnd))
        owner = velvix::x11::XidOf(velvix::core::TopLevelOf(hWnd));
    return velvix::x11::RunMessageBox(conn->display, text ? text : "", caption, type, ServeOthers,
                                      owner, QuitPending);
}

} // extern "C"
