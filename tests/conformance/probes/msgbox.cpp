// msgbox.cpp - MessageBoxA while a WM_QUIT is waiting: the box's own loop meets the quit,
// ends at once, and leaves the quit for the program's loop.
#include "probe.h"

using namespace probe;

int main() {
    Begin("msgbox");
    HWND h = MakeWindow("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    Pump();
    PostQuitMessage(7);
    Emit("msgbox.quit_pending.calling", "yes");
    // Should the box stay open after all, the driver answers it a few seconds later.
    Drive("after 3 search --name ^conf-msgbox-box$ windowfocus --sync key Return");
    const int r = MessageBoxA(h, "conformance probe", "conf-msgbox-box", MB_OK);
    Emit("msgbox.quit_pending.returned", r);
    // The quit belongs to the program's loop: it must still be there after the box.
    MSG m = {};
    bool quit = false;
    while (!quit && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        quit = m.message == WM_QUIT;
    Emit("msgbox.quit_pending.quit_kept", Yes(quit));
    Emit("msgbox.quit_pending.quit_code", quit ? (long long)m.wParam : -1);
    return 0;
}
