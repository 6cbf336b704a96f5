// quit_test.cpp - MessageBoxA as a modal loop meeting a quit request: the box gives way and the
// WM_QUIT is left for the program's own loop. Each case runs in a process of its own, so a box
// that wrongly stays open is killed at the deadline instead of hanging the suite.
// gtest first: Xlib's macros (None, Bool) would break its declarations.
#include <gtest/gtest.h>

#include "box_driver.h"

#include "platform/win32.h"
#include "platform/x11/x11_internal.h"

namespace {

using msgbox_test::BoxRun;

// What the child reports: MessageBoxA's result plus 100 x the exit code of the WM_QUIT found in
// the queue afterwards (0 when there was none). 100 x code + 0 is a box that gave way.
int ResultAndQuitLeft(int boxResult) {
    MSG m = {};
    int code = 0;
    if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE) && m.message == WM_QUIT)
        code = static_cast<int>(m.wParam);
    return boxResult + 100 * code;
}

// The usual main window: its destruction ends the program.
LRESULT CALLBACK QuitOnDestroy(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(9);
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

} // namespace

TEST(ModalQuit, APendingQuitClosesTheBoxBeforeItOpensAndStaysQueued) {
    BoxRun run([](std::atomic<unsigned long>&) {
        PostQuitMessage(7);
        return ResultAndQuitLeft(MessageBoxA(nullptr, "Never shown", "Quit pending", MB_YESNO));
    });
    EXPECT_EQ(run.Wait(20000), 700) << "0 from the box, then WM_QUIT 7 still in the queue";
}

TEST(ModalQuit, AQuitPostedWhileTheBoxIsOpenClosesIt) {
    // Another client destroys the program's main window while the box is open: the window is
    // destroyed for the program too, its WM_DESTROY posts the quit, and the box gives way.
    BoxRun run([](std::atomic<unsigned long>& other) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = QuitOnDestroy;
        wc.lpszClassName = "QuitOnDestroy";
        RegisterClassA(&wc);
        HWND w = CreateWindowExA(0, "QuitOnDestroy", "main", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40,
                                 nullptr, nullptr, nullptr, nullptr);
        if (!w)
            return -1;
        other = velvix::x11::XidOf(w);
        return ResultAndQuitLeft(MessageBoxA(w, "Waiting", "Quit arrives", MB_OK));
    });
    Window box = run.FindDialog("Quit arrives");
    ASSERT_NE(box, 0u);
    XDestroyWindow(run.dpy(), run.other());
    XSync(run.dpy(), False);
    EXPECT_EQ(run.Wait(20000), 900) << "0 from the box, then WM_QUIT 9 still in the queue";
}
